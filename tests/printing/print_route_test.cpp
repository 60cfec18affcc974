/*
 * Tests how a print job finds its way out. chooseRoute picks a Route kind and target from
 * PrinterSettings, portDevice maps a port number to a device path, and openOutput opens a
 * PrintOutput whose write, finish and abandon calls the tests drive in order. The settings helper
 * fixes NOMEREDE to "Sala" and LOCTRAB to C:\WORK\, so the cases differ only in model, LOCIMPR,
 * port numbers and file name.
 */
#include "printing/print_route.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "print_fixture.h"
#include "printing/print_output.h"

namespace zel::printing {
namespace {

using testing::EnvVar;
using testing::PrintDirFixture;
using testing::readFile;
using testing::writeScript;

PrinterSettings settings(std::string model, std::string local, int lpt, int com, std::string file) {
  PrinterSettings s;
  s.NOMEIMP = std::move(model);
  s.LOCIMPR = std::move(local);
  s.NROLPT = lpt;
  s.NROCOM = com;
  s.SAIDAPR = std::move(file);
  s.NOMEREDE = "Sala";
  s.LOCTRAB = "C:\\WORK\\";
  return s;
}

TEST(ChooseRoute, FirstRuleThatApplies) {
  struct Case {
    PrinterSettings s;
    RouteKind kind;
    const char* target;
  };
  // The first rule that applies wins. The model "NAO DOS", with its trailing blanks ignored, gives
  // the helper file even with a port and a file name set. A non-blank SAIDAPR gives that name
  // trimmed, with .TXT, in the work directory, even with "R". "L" with no ports and no file name
  // gives RELATOR.TXT. "R" with a parallel port gives the system printer named NOMEREDE. Otherwise
  // the parallel port comes before the serial port.
  const Case cases[] = {
      {settings("NAO DOS        ", "R", 1, 0, "X"), RouteKind::kHelperFile, "C:\\WORK\\NAO-DOS.TXT"},
      {settings("Epson", "R", 0, 0, "SAIDA   "), RouteKind::kFile, "C:\\WORK\\SAIDA.TXT"},
      {settings("Epson", "L", 0, 0, "        "), RouteKind::kFile, "C:\\WORK\\RELATOR.TXT"},
      {settings("Epson", "R", 2, 0, ""), RouteKind::kSystemPrinter, "Sala"},
      {settings("Epson", "L", 2, 0, ""), RouteKind::kParallel, "LPT2"},
      {settings("Epson", "L", 0, 3, ""), RouteKind::kSerial, "COM3"},
  };
  for (const auto& c : cases) {
    auto r = chooseRoute(c.s);
    ASSERT_TRUE(r.ok()) << c.target;
    EXPECT_EQ(r->kind, c.kind) << c.target;
    EXPECT_EQ(r->target, c.target);
  }
}

TEST(ChooseRoute, PrintFileNameMustStayInTheWorkDirectory) {
  // Separators, a parent reference, a drive colon and a control byte are all refused, so the name
  // cannot leave C:\WORK\.
  for (const char* bad : {"../X", "A/B", "A\\B", "..", "C:X", "A\x01"}) {
    auto r = chooseRoute(settings("Epson", "L", 0, 0, bad));
    EXPECT_FALSE(r.ok()) << bad;
  }
}

TEST(PortDevice, EnvironmentNamesTheDevice) {
  EnvVar lpt("ZEL_LPT2", "/tmp/lpt-standin");
  EnvVar com("ZEL_COM1", "/tmp/com-standin");
  EXPECT_EQ(portDevice(RouteKind::kParallel, 2), "/tmp/lpt-standin");
  EXPECT_EQ(portDevice(RouteKind::kSerial, 1), "/tmp/com-standin");
  // With no ZEL_COM4 set, COM4 falls back to /dev/ttyS3: the port number minus one.
  EXPECT_EQ(portDevice(RouteKind::kSerial, 4), "/dev/ttyS3");
}

class Outputs : public PrintDirFixture {};

TEST_F(Outputs, PrintFileIsReplacedAndHeldWhileOpen) {
  testing::fs::path file = work("RELATOR.TXT");
  std::ofstream(file) << "an older and longer report";
  // The older, longer file must be truncated: after finish it holds only what this run wrote.
  Route route{RouteKind::kFile, "C:\\WORK\\RELATOR.TXT", 0};
  auto out = openOutput(route);
  ASSERT_TRUE(out.ok()) << out.status();
  ASSERT_TRUE((*out)->write("abc\r\n").ok());

  // A second run into the same name is refused and leaves the file alone.
  auto other = openOutput(route);
  ASSERT_FALSE(other.ok());
  // While the first output is open, a second open of the same name fails as locked.
  EXPECT_TRUE(other.status().isLocked());

  ASSERT_TRUE((*out)->finish().ok());
  EXPECT_EQ(readFile(file), "abc\r\n");
  // The hold lasts past finish, until the output object itself is destroyed.
  EXPECT_FALSE(openOutput(route).ok()) << "held until the hand-over is over";
  // Destroying the PrintOutput here, through the unique_ptr inside the Result, releases the hold,
  // so the next open succeeds.
  out->reset();
  EXPECT_TRUE(openOutput(route).ok());
}

TEST_F(Outputs, MissingWorkDirectoryIsAnError) {
  auto out = openOutput(Route{RouteKind::kFile, "C:\\NOWHERE\\RELATOR.TXT", 0});
  EXPECT_FALSE(out.ok());
}

TEST_F(Outputs, ParallelPortStandIns) {
  // A plain file standing in for the port.
  std::string file = work("lpt1");
  std::ofstream(file) << "old";
  EnvVar lpt1("ZEL_LPT1", file);
  auto out = openOutput(Route{RouteKind::kParallel, "LPT1", 1});
  ASSERT_TRUE(out.ok()) << out.status();
  ASSERT_TRUE((*out)->write("\x12page\f").ok());
  ASSERT_TRUE((*out)->finish().ok());
  EXPECT_EQ(readFile(file), "\x12page\f");

  // A FIFO with a reader gets the bytes; without one the port is not there.
  std::string fifo = work("lpt2");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EnvVar lpt2("ZEL_LPT2", fifo);
  // A FIFO that no process is reading makes openOutput fail instead of waiting.
  EXPECT_FALSE(openOutput(Route{RouteKind::kParallel, "LPT2", 2}).ok());
  std::string got;
  std::thread reader([&] { got = readFile(fifo); });
  // fo starts as a failure so that the loop below runs at least once.
  Result<std::unique_ptr<PrintOutput>> fo = Status::NotFound("");
  // The open is retried up to 500 times, 10 ms apart (about 5 s), until the reader thread has
  // opened its end of the FIFO.
  for (int i = 0; i < 500 && !fo.ok(); ++i) {
    fo = openOutput(Route{RouteKind::kParallel, "LPT2", 2});
    if (!fo.ok()) ::usleep(10000);
  }
  ASSERT_TRUE(fo.ok()) << fo.status();
  ASSERT_TRUE((*fo)->write("to the fifo").ok());
  ASSERT_TRUE((*fo)->finish().ok());
  reader.join();
  EXPECT_EQ(got, "to the fifo");

  // A device path inside a directory that does not exist makes the open fail.
  EnvVar none("ZEL_LPT3", work("no-such-dir/lpt3"));
  EXPECT_FALSE(openOutput(Route{RouteKind::kParallel, "LPT3", 3}).ok());
}

// lp stands in on the PATH: records its arguments and the job it got.
class SystemPrinter : public testing::StandInFixture {
 protected:
  void installLp(int exitCode) {
    writeScript(bin_ + "/lp", "printf '%s|' \"$@\" > '" + root_ + "/lp.args'\ncat > '" + root_ +
                                  "/lp.job'\nexit " + std::to_string(exitCode) + "\n");
  }
};

TEST_F(SystemPrinter, OneRawJobAtTheEnd) {
  installLp(0);
  auto out = openOutput(Route{RouteKind::kSystemPrinter, "Sala 2", 0});
  ASSERT_TRUE(out.ok());
  ASSERT_TRUE((*out)->write("page 1\f").ok());
  ASSERT_TRUE((*out)->write("page 2\f").ok());
  // Writes are held back and sent as one job: lp is not started before finish.
  EXPECT_FALSE(testing::fs::exists(root_ + "/lp.job")) << "nothing before the end";
  ASSERT_TRUE((*out)->finish().ok());
  // The route's target is passed as a single argument after -d, even though it contains a space.
  EXPECT_EQ(readFile(root_ + "/lp.args"), "-s|-o|raw|-d|Sala 2|");
  EXPECT_EQ(readFile(root_ + "/lp.job"), "page 1\fpage 2\f");
}

TEST_F(SystemPrinter, AbandonedRunSendsNothingAndFailureIsReported) {
  installLp(0);
  {
    auto out = openOutput(Route{RouteKind::kSystemPrinter, "Sala", 0});
    ASSERT_TRUE((*out)->write("half a page").ok());
    (*out)->abandon();
    // After abandon, finish still reports OK, and lp is never run, so no lp.job appears.
    ASSERT_TRUE((*out)->finish().ok());
  }
  EXPECT_FALSE(testing::fs::exists(root_ + "/lp.job"));

  installLp(3);
  auto out = openOutput(Route{RouteKind::kSystemPrinter, "Sala", 0});
  ASSERT_TRUE((*out)->write("x").ok());
  Status s = (*out)->finish();
  // A non-zero exit of lp becomes an IO error whose message carries the exit code.
  EXPECT_TRUE(s.isIOError());
  EXPECT_NE(s.message().find("3"), std::string::npos);

  testing::fs::remove(bin_ + "/lp");
  EnvVar onlyBin("PATH", bin_);
  auto missing = openOutput(Route{RouteKind::kSystemPrinter, "Sala", 0});
  // Writing still succeeds with lp gone, because lp is only looked for at finish, and finish then
  // fails.
  ASSERT_TRUE((*missing)->write("x").ok());
  EXPECT_FALSE((*missing)->finish().ok());
}

}  // namespace
}  // namespace zel::printing
