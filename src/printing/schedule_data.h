// One taxpayer's declaration as the printed schedule reads it: the
// contributor record, the properties in stored order, the assets and debts
// in line-number order, and the names of the countries they mention.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace zel::printing {

struct PrintedProperty {
  int I2_07 = 0;        // code
  double I2_04 = 0;     // participation (%)
  int I2_05 = 0;        // condition of exploration
  std::string I2_01;    // name
  double I2_02 = 0;     // area (ha)
  std::string I2_03;    // NIRF
  std::string I2_06;    // location
  std::string CODPAIS;
  double RECEXT = 0, DESEXT = 0, RESUS = 0;
  std::string ATV_EXTER;  // "X": activity abroad
};

struct PrintedAsset {
  int CODIGO = 0;
  std::string I8_1;  // description
  double I8_2 = 0;   // value
};

struct PrintedDebt {
  std::string I9_1;  // description
  double I9_2 = 0, I9_3 = 0, I9_4 = 0;
};

// Livestock kinds in printed order, and the five columns of each.
inline constexpr int kLivestockKinds = 5;
inline constexpr int kLivestockColumns = 5;  // initial, bought, born, consumed/lost, sold

struct Schedule {
  std::string NOMECONTR;
  std::string CPF;
  bool abroad = false;
  std::array<double, 12> receipts{};  // I3_01OR .. I3_12OR
  std::array<double, 12> expenses{};  // I3_01OD .. I3_12OD
  double I4_01 = 0, I4_02 = 0, I4_03 = 0, I4_04 = 0, I4_05 = 0, I4_06 = 0, I4_07 = 0;
  double I5_08 = 0, I5_09 = 0, I5_10 = 0, I6_10 = 0;
  // livestock[kind][column]: I7_<column+1><suffix of kind>
  std::array<std::array<double, kLivestockColumns>, kLivestockKinds> livestock{};
  std::vector<PrintedProperty> properties;
  std::vector<PrintedAsset> assets;
  std::vector<PrintedDebt> debts;
  std::map<std::string, std::string> countries;  // CODPAIS -> NOMPAIS
};

}  // namespace zel::printing
