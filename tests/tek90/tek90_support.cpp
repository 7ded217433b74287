// The Sachen suite's board-test helpers, built into this suite too.
#include "sachen/board_test_support.cpp"  // NOLINT(bugprone-suspicious-include)
