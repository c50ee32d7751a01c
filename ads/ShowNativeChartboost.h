#pragma once

#include "crosspromo/JsonParsing.h"

namespace game {

// Opens the house promotion of its list when switched on.
class ShowNativeChartboost : public engine::Component {
 public:
  CustomPrmotionalListNo customPrmotionalListNo = CustomPrmotionalListNo::ListNo1;
  int listNoToGo = 0;

 protected:
  void OnEnable() override;
};

}  // namespace game
