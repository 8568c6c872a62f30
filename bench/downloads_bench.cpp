// The data downloads' processing, timed: the roid database conversion of a generated raw
// database of 100,000 records, and the market parse at full capacity (15 types x 200 items x 40
// sectors). Prints the best wall and processor time of a few runs and the process's peak memory
// before and after; built natively and for Windows, so that bench/downloads.sh can run both.
//   downloads_bench [records] [runs]
#include "downloads/roid_conversion.h"
#include "market/market_data.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

double ProcessorSeconds() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto seconds = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
#endif
}

// The process's peak memory so far, in MB (working set on Windows, resident set elsewhere).
double PeakMegabytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize / 1048576.0;
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
#endif
}

// A raw database as the site publishes it: a header and ";" records ended by LF, with a few
// unknown materials and sizes, names with apostrophes and long trailing fields.
std::string RawDatabase(int records) {
    std::mt19937 random(7);
    const char* materials[] = {"prec. metals", "semifluxor", "radioactive", "ice", "custom", "Radioactive"};
    const char* sizes[] = {"chip", "small", "med.", "big", "huge"};
    const auto position = [&] { return std::to_string(static_cast<long>(random() % 20000001) - 10000000); };
    std::string raw = "Updated: 08-17-02 12:00;Selvane roid database\n";
    raw.reserve(static_cast<std::size_t>(records) * 90);
    for (int i = 1; i <= records; ++i) {
        const int sector = static_cast<int>(random() % 300);
        raw += std::to_string(i) + ";" + (sector % 7 == 0 ? "Kel'Tar " : "Sector ") + std::to_string(sector) +
               ";Nav Point " + std::to_string(random() % 12) + ";" + position() + ";" + position() + ";" +
               position() + ";" + materials[random() % 6] + ";" + sizes[random() % 5] + ";pilot " +
               std::to_string(random() % 5000) + ";2002-08-17\n";
    }
    return raw;
}

std::string MarketBody(int sectors, int types, int items) {
    std::string body = "KLEM market inventory export, Aug 17 2002 12:00\r\n";
    for (int s = 1; s <= sectors; ++s)
        for (int t = 1; t <= types; ++t)
            for (int i = 1; i <= items; ++i)
                body += "Sector Number " + std::to_string(s) + ",Type " + std::to_string(t) + ",Item " +
                        std::to_string(t) + "-" + std::to_string(i) + "," +
                        std::to_string((s * 31 + i * 7) % 900) + "," +
                        std::to_string((t * 131 + i * 17) % 90000) + "\r\n";
    return body;
}

// Best wall and processor time of `runs` runs of f, in seconds.
template <typename F>
std::pair<double, double> Best(int runs, F&& f) {
    double wall = 1e9, cpu = 1e9;
    for (int r = 0; r < runs; ++r) {
        const double cpu0 = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        f();
        wall =
            std::min(wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpu = std::min(cpu, ProcessorSeconds() - cpu0);
    }
    return {wall, cpu};
}

} // namespace

int main(int argc, char** argv) {
    const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

    const std::string raw = RawDatabase(records);
    const double before = PeakMegabytes();
    std::size_t written = 0, outputBytes = 0;
    const auto [convertWall, convertCpu] = Best(runs, [&] {
        const auto converted = vp::ConvertRoidDatabase(raw);
        if (!converted.ok)
            std::printf("conversion failed: %s\n", converted.error.c_str());
        written = converted.records;
        outputBytes = converted.datFile.size();
    });
    const double after = PeakMegabytes();
    std::printf(
        "roid conversion: %d records (%.1f MB raw -> %.1f MB, %zu item lines): best %.3f s wall, %.3f s "
        "processor; peak memory %.1f MB (%.1f MB before converting)\n",
        records, raw.size() / 1048576.0, outputBytes / 1048576.0, written, convertWall, convertCpu, after,
        before);

    const vp::MarketCapacity full{15, 200, 40};
    const std::string body = MarketBody(full.sectors, full.types, full.items);
    int lines = 0;
    const auto [parseWall, parseCpu] = Best(runs, [&] {
        const auto parsed = vp::ParseMarketData(vp::MarketRecords(body), full);
        if (!parsed.ok)
            std::printf("market parse failed: %s\n", parsed.error.c_str());
        lines = parsed.table.sectorCount * parsed.table.typeCount * full.items;
    });
    std::printf(
        "market parse: %d x %d x %d (%.1f MB, %d price lines): best %.1f ms wall, %.1f ms processor; peak "
        "memory %.1f MB\n",
        full.types, full.items, full.sectors, body.size() / 1048576.0, lines, parseWall * 1000,
        parseCpu * 1000, PeakMegabytes());
    return 0;
}
