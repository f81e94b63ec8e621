// Parse and format throughput of genealogical dates over a realistic mix:
// complete, partial, qualified, BC and phrase dates.

#include "core/GenDate.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace tw;

namespace {

const std::vector<QString>& sampleTexts()
{
    // Built once on the first call and shared by both benchmarks, so parsing and formatting see
    // the same 1000 texts.
    static const std::vector<QString> texts = [] {
        std::vector<QString> t;
        const char16_t* months[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                    u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
        for (int i = 0; i < 1000; ++i) {
            const QString month = QString::fromUtf16(months[i % 12]);
            // Years stay within 1500–1999; for i = 3, (3 * 37) % 500 = 111 gives 1611.
            const int year = 1500 + (i * 37) % 500;
            // i % 10 sets the mix: four in ten complete dates, and one in ten each of month-year,
            // year only, ABT, BEF, BC and phrase.
            switch (i % 10) {
            case 0:
            case 1:
            case 2:
            case 3:  // complete
                t.push_back(QStringLiteral("%1 %2 %3").arg(i % 28 + 1).arg(month).arg(year));
                break;
            case 4:
                t.push_back(QStringLiteral("%1 %2").arg(month).arg(year));
                break;  // month and year
            case 5:
                t.push_back(QString::number(year));
                break;  // year only
            case 6:
                t.push_back(QStringLiteral("ABT %1").arg(year));
                break;  // qualified
            case 7:
                t.push_back(QStringLiteral("BEF %1 %2 %3").arg(i % 28 + 1).arg(month).arg(year));
                break;
            case 8:
                // BC years run from 1 to 400.
                t.push_back(QStringLiteral("%1 BC").arg(i % 400 + 1));
                break;  // BC
            default:
                t.push_back(QStringLiteral("'Christmas %1").arg(year));
                break;  // phrase
            }
        }
        return t;
    }();
    return texts;
}

void DatesParse(benchmark::State& state)
{
    const DateRules rules;
    const DateSettings input = DateSettings::defaultInput();
    const std::vector<QString>& texts = sampleTexts();
    size_t i = 0;
    for (auto _ : state) {
        // Keeping the day number alive stops the parse from being optimised away; the index wraps,
        // so all 1000 texts are parsed in turn.
        benchmark::DoNotOptimize(StrToGenDate(texts[i], input, EmptyDate::Allowed, rules).date.dayNumber);
        if (++i == texts.size())
            i = 0;
    }
    // kIsRate divides the iteration count by the elapsed seconds, which gives dates per second.
    state.counters["dates/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void DatesFormat(benchmark::State& state)
{
    const DateRules rules;
    const DateSettings output = DateSettings::defaultOutput();
    std::vector<TGenDate> dates;
    // The dates are parsed once, outside the timed loop, so only formatting is measured.
    for (const QString& text : sampleTexts())
        dates.push_back(StrToGenDate(text, DateSettings::defaultInput(), EmptyDate::Allowed, rules).date);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GenDateToStr(dates[i], output, rules, DateTextFor::Display));
        if (++i == dates.size())
            i = 0;
    }
    state.counters["dates/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(DatesParse);
BENCHMARK(DatesFormat);
