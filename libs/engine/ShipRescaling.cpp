#include "engine/ShipRescaling.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "base/FileIo.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "formats/DefRecordReader.h"
#include "formats/FileRescaling.h"

namespace slipway {

namespace {

struct NamedFile {
    std::string name;
    RescaledKind kind;
};

// A file whose rescaled bytes wait beside it to replace it.
struct PreparedFile {
    std::string path;  // as looked up, for messages
    std::size_t index;
    std::unique_ptr<AtomicFile> file;
};

std::string lowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// One key per file on disk, however the name reached it (case, "./", links).
std::string fileIdentity(const std::string& path) {
    std::error_code ec;
    const auto canonical = std::filesystem::canonical(path, ec);
    return ec ? path : canonical.string();
}

// The files the DEF's records name, in record order, each with the kind it is rescaled as.
std::vector<NamedFile> namedFiles(std::span<const std::uint8_t> def) {
    std::vector<NamedFile> files;
    DefRecordReader reader{def};
    DefRecord record;
    while (reader.next(record)) {
        const std::string name = defFileName(record);
        if (record.Class == kDefClassSail) {
            files.push_back({name, RescaledKind::SailFile});
        } else if (record.Class == kDefClassModel || record.Class == kDefClassPatch) {
            const std::string extension = lowerCase(splitPath(name).extension);
            if (extension == ".clf")
                files.push_back({name, RescaledKind::Clf});
            if (extension == ".cff")
                files.push_back({name, RescaledKind::Cff});
        }
    }
    return files;
}

std::string lines(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& path : paths) {
        if (!text.empty())
            text += '\n';
        text += path;
    }
    return text;
}

}  // namespace

bool rescaleShip(const std::string& defPath, float factor, const SearchPaths& searchPaths,
                 UserPrompt& prompt, const ShipRescaleHooks& hooks) {
    const auto defBytes = readFileBytes(defPath);

    // Every rescaled file is written and flushed beside its target before any target changes;
    // a failure here removes the temporary files and leaves the ship as it was. Each prepared
    // file keeps a descriptor open until it is put in place.
    std::vector<std::string> paths;
    std::vector<PreparedFile> prepared;
    const auto prepare = [&](const std::string& path, RescaledKind kind) {
        const std::size_t index = paths.size();
        paths.push_back(path);
        const auto scaled = rescaledFile(path, kind, factor);
        if (!scaled)
            return false;
        if (!scaled->changed)
            return true;
        auto file = std::make_unique<AtomicFile>(scaled->target);
        if (hooks.beforeWrite)
            hooks.beforeWrite(index, *file);
        if (!file->open() || !file->write(scaled->bytes) || !file->prepare())
            return false;
        prepared.push_back({path, index, std::move(file)});
        return true;
    };
    // `path` is a copy: it may belong to a prepared file, and those go, with their temporary
    // files, before the user is told.
    const auto stopAt = [&](std::string path) {
        prepared.clear();
        tell(prompt, formatText(kShipNotRescaledText, path.c_str()));
        return false;
    };

    // The DEF first, then each distinct file its records name.
    if (!defBytes || !prepare(defPath, RescaledKind::DefPositions))
        return stopAt(defPath);
    const std::string directory = directoryOf(defPath);
    std::set<std::string> namesLookedUp;
    std::set<std::string> filesTaken{fileIdentity(defPath)};
    for (const NamedFile& named : namedFiles(*defBytes)) {
        // Spellings that differ in case may name different files where names keep their case;
        // two spellings of one file meet again below, by the file they lead to.
        if (!namesLookedUp.insert(named.name).second)
            continue;
        std::string path = named.name;
        if (!searchPaths.findModel(path, &directory, prompt))
            continue;
        if (filesTaken.insert(fileIdentity(path)).second && !prepare(path, named.kind))
            return stopAt(path);
    }

    // The parts first and the DEF last, so that the DEF holds the new positions only when every
    // part it names has its new size.
    if (!prepared.empty() && prepared.front().index == 0)
        std::rotate(prepared.begin(), prepared.begin() + 1, prepared.end());
    std::vector<std::string> replaced;
    for (std::size_t k = 0; k < prepared.size(); ++k) {
        PreparedFile& next = prepared[k];
        if (hooks.beforeReplace)
            hooks.beforeReplace(next.index, paths[next.index]);
        if (!next.file->commit()) {
            if (replaced.empty())
                return stopAt(next.path);
            // What is in place cannot be taken back by a rename: say exactly where things stand.
            std::vector<std::string> left;
            for (std::size_t j = k; j < prepared.size(); ++j)
                left.push_back(prepared[j].path);
            prepared.clear();  // the temporary files go before the user is told
            tell(prompt, formatText(kShipPartlyRescaledText, left.front().c_str(),
                                    lines(replaced).c_str(), lines(left).c_str()));
            return false;
        }
        replaced.push_back(next.path);
    }
    return true;
}

}  // namespace slipway
