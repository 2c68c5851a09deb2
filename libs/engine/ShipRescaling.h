#pragma once
// Rescaling a whole ship on disk: the DEF positions and every file its records name, replaced
// together, so that positions and parts never disagree because one file failed.

#include <cstddef>
#include <functional>
#include <string>

#include "base/FileIo.h"
#include "base/UserPrompt.h"
#include "engine/SearchPaths.h"

namespace slipway {

// Shown when a file stopped the rescale before any file was replaced; %s is that file.
inline constexpr const char* kShipNotRescaledText =
    "The ship was not rescaled: this file could not be rescaled\n%s\nNo file was changed.";
// Shown when a file could not be put in place after others were: the file, then the files
// already replaced and those left as they were, one per line.
inline constexpr const char* kShipPartlyRescaledText =
    "The ship is rescaled only in part: this file could not be replaced\n%s\n"
    "Rescaled:\n%s\nLeft as they were:\n%s";

// Test hooks, called with the index of a file in the order the files are prepared (the DEF
// first, then the files its records name, in record order).
struct ShipRescaleHooks {
    // Before the file's rescaled bytes are written to its temporary file (for example to make
    // the writes fail with AtomicFile::failAfterBytes).
    std::function<void(std::size_t index, AtomicFile& file)> beforeWrite;
    // Before the prepared file replaces `target`.
    std::function<void(std::size_t index, const std::string& target)> beforeReplace;
};

// Multiplies X, Y, Z of every DEF record, and rescales each distinct sail file named by a SAIL
// record and each distinct ".clf" / ".cff" file named by a MODEL or PATCH record exactly once,
// however many records name it (files are compared by where they lie, links resolved). Names
// are looked up like the ship assembly's (the DEF's directory first); a missing file is
// reported by the lookup, once per name, and skipped. CANNON and FLAG records change only their
// position.
//
// First every rescaled file is written beside its target and flushed; only when all of them are
// ready do they replace their targets, the DEF last. When a file cannot be read, is read-only,
// does not parse or cannot be written, nothing is replaced and kShipNotRescaledText names it.
// When a replacement fails, the files replaced before it stay rescaled (the old content is gone)
// and kShipPartlyRescaledText says which files are which.
//
// True when every file was rescaled (or had nothing to multiply), the DEF included.
bool rescaleShip(const std::string& defPath, float factor, const SearchPaths& searchPaths,
                 UserPrompt& prompt, const ShipRescaleHooks& hooks = {});

}  // namespace slipway
