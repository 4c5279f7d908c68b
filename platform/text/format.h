#pragma once
// All of platform/text: pt-BR settings, numbers, dates, Windows-1252 lines, fixed-width fields.

#include "text/date_format.h"
#include "text/display.h"
#include "text/format_settings.h"
#include "text/number_format.h"
#include "text/padding.h"
#include "text/windows1252.h"
