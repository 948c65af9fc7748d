/*
 * Turns a folder of sound descriptions into WAV files, or into a table of measurements. Both
 * commands go through renderAll, which parses, renders and checks the descriptions and gathers the
 * problems instead of stopping at the first. runBuild writes nothing unless that pass succeeds,
 * while runCheck prints what could be rendered even when it fails.
 */
#include "sfxgen/Commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sfxgen/Synth.h"

namespace sfxgen {
namespace {

namespace fs = std::filesystem;

struct Rendered {
    std::string name;
    SoundDesc desc;
    std::vector<float> samples;
};

// Every description of the folder in name order; problems go to err as "<file>: ...".
bool renderAll(const fs::path& dir, std::vector<Rendered>& out, std::ostream& err) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        err << dir.string() << ": no such folder of sound descriptions\n";
        return false;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".sfx") files.push_back(e.path());
    // Directory iteration has no defined order; sorting keeps messages and output the same from
    // run to run.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        err << dir.string() << ": holds no .sfx description\n";
        return false;
    }
    bool ok = true;
    for (const fs::path& f : files) {
        const std::string file = f.filename().string();
        std::ifstream in(f, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // This catches a file that did not open. An empty one passes, and parseDesc then rejects
        // it for naming no kind.
        if (!in) {
            err << file << ": cannot be read\n";
            ok = false;
            continue;
        }
        try {
            Rendered r{f.stem().string(), parseDesc(text.str()), {}};
            r.samples = render(r.desc);
            for (const std::string& p : checkRendered(r.desc, r.samples)) {
                err << file << ": " << p << "\n";
                ok = false;
            }
            // A sound that fails its checks is kept, so runCheck can still print the numbers
            // behind the complaint. One that throws DescError never gets here.
            out.push_back(std::move(r));
        } catch (const DescError& e) {
            err << file << ": " << e.what() << "\n";
            ok = false;
        }
    }
    return ok;
}

void printMeasure(const Rendered& r, std::ostream& out) {
    const Measure m = measure(r.samples);
    char line[200];
    // The floor of 1e-9 keeps the logarithm finite: silence prints as -180 dBFS, and a peak of 0.5
    // as about -6.
    std::snprintf(line, sizeof line, "%-16s %-6s %6.3f s  peak %6.1f dBFS  level %6.1f dBFS  %6zu bytes\n",
                  r.name.c_str(), r.desc.kind == SoundDesc::Kind::Music ? "music" : "effect", m.seconds,
                  20.0 * std::log10(std::max(m.peak, 1e-9)), 20.0 * std::log10(std::max(m.rms, 1e-9)),
                  encodeWav(r.samples).size());
    out << line;
}

}  // namespace

int runBuild(const fs::path& dir, const fs::path& outDir, std::ostream& out, std::ostream& err) {
    std::vector<Rendered> all;
    if (!renderAll(dir, all, err)) return 1;
    std::error_code ec;
    fs::create_directories(outDir, ec);
    for (const Rendered& r : all) {
        const fs::path target = outDir / (r.name + ".wav");
        // The temporary file lies in the target's own folder, so the rename stays within one file
        // system and a failed write leaves the old sound in place.
        const fs::path tmp = outDir / (r.name + ".wav.tmp");
        const std::string bytes = encodeWav(r.samples);
        {
            // The inner scope closes the stream before the file is renamed.
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!f) {
                err << tmp.string() << ": cannot be written\n";
                return 1;
            }
        }
        // Replaces an existing sound of that name. If it fails, the build stops, and sounds
        // renamed earlier in the loop stay replaced.
        fs::rename(tmp, target, ec);
        if (ec) {
            err << target.string() << ": cannot be written (" << ec.message() << ")\n";
            return 1;
        }
    }
    out << "sfxgen: " << all.size() << " sounds in " << outDir.string() << "\n";
    return 0;
}

int runCheck(const fs::path& dir, std::ostream& out, std::ostream& err) {
    std::vector<Rendered> all;
    const bool ok = renderAll(dir, all, err);
    for (const Rendered& r : all) printMeasure(r, out);
    return ok ? 0 : 1;
}

}  // namespace sfxgen
