/*
 * Fills in the Portuguese month and day names, whose positions the date writer uses as indexes,
 * and provides one shared instance.
 */
#include "text/format_settings.h"

namespace platform::text {

FormatSettings::FormatSettings()
    : shortMonthNames{u"jan"_qs, u"fev"_qs, u"mar"_qs, u"abr"_qs, u"mai"_qs, u"jun"_qs,
                      u"jul"_qs, u"ago"_qs, u"set"_qs, u"out"_qs, u"nov"_qs, u"dez"_qs},
      longMonthNames{u"janeiro"_qs, u"fevereiro"_qs, u"março"_qs,    u"abril"_qs,
                     u"maio"_qs,    u"junho"_qs,     u"julho"_qs,    u"agosto"_qs,
                     u"setembro"_qs, u"outubro"_qs,  u"novembro"_qs, u"dezembro"_qs},
      shortDayNames{u"dom"_qs, u"seg"_qs, u"ter"_qs, u"qua"_qs, u"qui"_qs, u"sex"_qs, u"sáb"_qs},
      longDayNames{u"domingo"_qs,      u"segunda-feira"_qs, u"terça-feira"_qs, u"quarta-feira"_qs,
                   u"quinta-feira"_qs, u"sexta-feira"_qs,   u"sábado"_qs} {}

const FormatSettings& FormatSettings::ptBR() {
    // Built once on the first call, even when several threads arrive together, and kept until the
    // program ends, so references to it may be held.
    static const FormatSettings settings;
    return settings;
}

}  // namespace platform::text
