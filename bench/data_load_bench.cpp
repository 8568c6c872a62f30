// LoadDataList of a generated waypoint file, timed: the file read whole from the disk and built
// into a Roid Position List's menu text (the cleaning, the waypoint numbers, the "(Sel Data)"
// wrapping, the collapsing of spaces). Prints the best and the median wall time of a few runs and
// the throughput; the Database List (no collapsing) beside it.
//   data_load_bench [lines] [runs]
#include "data/data_loader.h"

#include <algorithm>
#include <optional>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The data files from the disk, as the program reads them.
class DiskDataFiles : public vp::DataFiles {
public:
    std::optional<std::string> ReadWholeFile(const std::string& path) override {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in)
            return std::nullopt;
        std::string text(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        return text;
    }
    std::vector<std::string> FileNames(const std::string&) override { return {}; }
};

void Run(const char* what, int kind, const std::string& dir, double megabytes, int runs) {
    DiskDataFiles files;
    std::vector<double> ms;
    std::size_t size = 0;
    for (int r = 0; r < runs; ++r) {
        vp::DataListBuilder builder(files, kind);
        const auto start = std::chrono::steady_clock::now();
        const vp::DataListValues list = builder.LoadDataList({"bench.sel"}, dir);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        size = list.MenuText.size();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-38s best %7.1f ms   median %7.1f ms   %6.1f MB/s   (menu text %zu bytes)\n", what,
                ms.front(), ms[ms.size() / 2], megabytes / (ms[ms.size() / 2] / 1000), size);
}

} // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
    const std::string dir = "data_load_bench_dir/";
    std::system("mkdir -p data_load_bench_dir");
    std::ostringstream text;
    text << "SEND=NO\r\n";
    for (int i = 0; i < lines; ++i)
        text << (i % 97) << "." << (i % 10) << "  \t" << -(i % 53) << ".25 " << (i % 311) << ".5   sector "
             << (i % 29) << "\r\n";
    const std::string body = text.str();
    std::ofstream(dir + "bench.sel", std::ios::binary) << body;
    const double megabytes = body.size() / 1e6;
    std::printf("%d lines, %.1f MB, %d runs\n", lines, megabytes, runs);
    Run("LoadDataList, Roid Position List:", vp::kRoidPositionList, dir, megabytes, runs);
    Run("LoadDataList, Database List:", vp::kDatabaseList, dir, megabytes, runs);
    std::remove((dir + "bench.sel").c_str());
    return 0;
}
