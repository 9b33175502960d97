// Resource ids of the calculator dialog.
#pragma once

inline constexpr unsigned kCalculatorDialogId = 24582;
inline constexpr unsigned kCalculatorDigitsBitmapId = 24583;  // the display's characters

inline constexpr int kCalcDigit0Id = 49158;  // "0"; the digits 1-9 follow in order
inline constexpr int kCalcPercentId = 49168;
inline constexpr int kCalcDecimalId = 49169;  // ","
inline constexpr int kCalcDivideId = 49170;
inline constexpr int kCalcMultiplyId = 49171;
inline constexpr int kCalcSubtractId = 49172;
inline constexpr int kCalcAddId = 49173;
inline constexpr int kCalcClearId = 49174;     // "C"
inline constexpr int kCalcClearAllId = 49175;  // "CL"
inline constexpr int kCalcOkId = 49176;
inline constexpr int kCalcDisplayId = 49177;
// "=" is button IDOK (1), so that Return gives it.
