// Resource and control ids of the Windows program (zelvar.rc).
#pragma once

#define IDI_ZELVAR 101

// MESSAGELOG
#define IDC_MESSAGELOG_TEXT 100
