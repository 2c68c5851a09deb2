// Rescaling a whole ship: the DEF positions and each distinct file the records name, once, and
// all of them or none: a fault at any file of the demo ship leaves every file as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "ModelFixtures.h"
#include "SceneHarness.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "base/Format.h"
#include "base/UserPrompt.h"
#include "engine/SearchPaths.h"
#include "engine/ShipAssembly.h"
#include "engine/ShipRescaling.h"
#include "formats/ClfFile.h"
#include "formats/DefFile.h"
#include "formats/FileRescaling.h"
#include "formats/SailFile.h"
#include "make-demo-ship/DemoShip.h"
#include "support/DefBuilder.h"

namespace slipway {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::DefBuilder;
using test::DefEntry;

DefEntry entry(int cls, const std::string& file, float x = 1) {
    DefEntry e;
    e.cls = cls;
    e.file = file;
    e.x = x, e.y = 2, e.z = 3;
    e.ax = 0.5f;
    return e;
}

Bytes sailFile(float corner) {
    SailEntry e;
    e.record.corners[0] = {corner, corner, corner};
    return writeSailFile(std::vector{e});
}

struct Ship {
    Ship() : paths(dir.path()) {
        files = {
            {"hull.clf", writeClf(test::clfSquare())},
            {"deck.cff", writeCff(test::cffModel({test::cffFan(3)}))},
            {"main.sail", sailFile(1)},
            {"fore.sail", sailFile(5)},
            {"Piramid.cff", writeCff(test::cffModel({test::cffFan(3)}))},
            {"notes.obj", {1, 2, 3}},
        };
        for (const auto& [name, bytes] : files)
            test::writeBytes(dir.file(name), bytes);
    }
    // What `name` holds after rescaling it once by `factor` on its own.
    Bytes once(const std::string& name, float factor) const {
        const Bytes& bytes = files.at(name);
        if (name.ends_with(".clf"))
            return *rescaledClf(bytes, factor);
        if (name.ends_with(".sail"))
            return *rescaledSailFile(bytes, factor);
        return *rescaledCff(bytes, factor);
    }

    test::TempDir dir;
    SearchPaths paths;
    ScriptedPrompt prompt;
    std::map<std::string, Bytes> files;
    std::string defPath = dir.file("ship.def");
};

TEST(ShipRescaling, EveryDistinctFileIsScaledOnce) {
    Ship ship;
    DefBuilder def;
    def.add(entry(200, "hull.clf"))
        .add(entry(206, "HULL.CLF"))  // the same file by another spelling
        .add(entry(200, "./hull.clf"))
        .add(entry(206, "deck.cff"))
        .add(entry(202, "main.sail"))
        .add(entry(202, "main.sail"))
        .add(entry(202, "fore.sail"))  // a second sail file is scaled too
        .add(entry(202, "main.sail"))
        .add(entry(203, "hull.clf"))  // cannons move; the marker and their file stay
        .add(entry(204, ""))
        .add(entry(200, "notes.obj"))
        .add(entry(201, "deck.cff"));  // a yard names nothing the viewers read
    def.write(ship.defPath);
    const Bytes before = test::readBytes(ship.defPath);

    rescaleShip(ship.defPath, 2, ship.paths, ship.prompt);

    EXPECT_TRUE(ship.prompt.texts().empty());
    for (const char* name : {"hull.clf", "deck.cff", "main.sail", "fore.sail"}) {
        EXPECT_EQ(test::readBytes(ship.dir.file(name)), ship.once(name, 2)) << name;
    }
    for (const char* name : {"Piramid.cff", "notes.obj"}) {
        EXPECT_EQ(test::readBytes(ship.dir.file(name)), ship.files.at(name)) << name;
    }
    const auto document = readDefFile(ship.defPath);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->count(), 12);
    for (const DefRecord& r : document->records) {
        EXPECT_EQ(r.X, 2.0f);
        EXPECT_EQ(r.Y, 4.0f);
        EXPECT_EQ(r.Z, 6.0f);
        EXPECT_EQ(r.Ax, 0.5f);
    }
    EXPECT_EQ(test::readBytes(ship.defPath), *rescaledDefPositions(before, 2));
}

TEST(ShipRescaling, MissingFilesAreReportedOnceAndTheRestGoesOn) {
    Ship ship;
    DefBuilder def;
    def.add(entry(200, "absent.clf"))
        .add(entry(206, "absent.clf"))
        .add(entry(202, "absent.sail"))
        .add(entry(200, "hull.clf"))
        .announce(6);  // two of them are not there
    def.write(ship.defPath);
    rescaleShip(ship.defPath, 0.5f, ship.paths, ship.prompt);
    EXPECT_EQ(ship.prompt.texts(), (std::vector<std::string>{"Can't Find Model: absent.clf",
                                                             "Can't Find Model: absent.sail"}));
    EXPECT_EQ(test::readBytes(ship.dir.file("hull.clf")), ship.once("hull.clf", 0.5f));
    EXPECT_EQ(readDefFile(ship.defPath)->records.at(3).X, 0.5f);
}

TEST(ShipRescaling, ModelsBesideTheDefComeBeforeTheSearchPaths) {
    Ship ship;
    std::filesystem::create_directory(ship.dir.file("ship"));
    const Bytes own = writeClf(test::clfSquare("own"));
    test::writeBytes(ship.dir.file("ship/hull.clf"), own);
    const std::string defPath = ship.dir.file("ship/ship.def");
    DefBuilder().add(entry(200, "hull.clf")).write(defPath);
    rescaleShip(defPath, 3, ship.paths, ship.prompt);
    EXPECT_EQ(test::readBytes(ship.dir.file("ship/hull.clf")), *rescaledClf(own, 3));
    EXPECT_EQ(test::readBytes(ship.dir.file("hull.clf")), ship.files.at("hull.clf"));
}

TEST(ShipRescaling, AnUnreadableOrBrokenDefChangesNothing) {
    Ship ship;
    EXPECT_FALSE(rescaleShip(ship.dir.file("absent.def"), 2, ship.paths, ship.prompt));
    test::writeBytes(ship.defPath, {1, 0});  // not even a whole count
    EXPECT_FALSE(rescaleShip(ship.defPath, 2, ship.paths, ship.prompt));
    for (const auto& [name, bytes] : ship.files) {
        EXPECT_EQ(test::readBytes(ship.dir.file(name)), bytes) << name;
    }
    EXPECT_EQ(test::readBytes(ship.defPath), (Bytes{1, 0}));

    // A DEF its owner may not write stays as it is, and so does every file it names.
    DefBuilder().add(entry(200, "hull.clf")).write(ship.defPath);
    const Bytes locked = test::readBytes(ship.defPath);
    std::filesystem::permissions(ship.defPath, std::filesystem::perms::owner_read);
    EXPECT_FALSE(rescaleShip(ship.defPath, 2, ship.paths, ship.prompt));
    EXPECT_EQ(test::readBytes(ship.defPath), locked);
    for (const auto& [name, bytes] : ship.files) {
        EXPECT_EQ(test::readBytes(ship.dir.file(name)), bytes) << name;
    }
    // Each time the DEF is named as what stopped it, and no part was looked up.
    const auto stoppedBy = [](const std::string& path) {
        return formatText(kShipNotRescaledText, path.c_str());
    };
    EXPECT_EQ(ship.prompt.texts(),
              (std::vector<std::string>{stoppedBy(ship.dir.file("absent.def")),
                                        stoppedBy(ship.defPath), stoppedBy(ship.defPath)}));
}

TEST(ShipRescaling, FilesReachedThroughLinksAreScaledOnceWhereTheyLie) {
    Ship ship;
    std::filesystem::create_directory(ship.dir.file("parts"));
    const std::string shared = ship.dir.file("parts/mast.clf");
    test::writeBytes(shared, ship.files.at("hull.clf"));
    std::error_code ec;
    for (const char* name : {"mast.clf", "spare.clf"})
        std::filesystem::create_symlink(shared, ship.dir.file(name), ec);
    if (ec)
        GTEST_SKIP() << "symbolic links cannot be made here";
    DefBuilder().add(entry(200, "mast.clf")).add(entry(206, "spare.clf")).write(ship.defPath);

    rescaleShip(ship.defPath, 2, ship.paths, ship.prompt);

    // Both names still lead to the one file, and it is scaled once.
    for (const char* name : {"mast.clf", "spare.clf"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(ship.dir.file(name))) << name;
        EXPECT_EQ(test::readBytes(ship.dir.file(name)), ship.once("hull.clf", 2)) << name;
    }
    EXPECT_TRUE(ship.prompt.texts().empty());
}

TEST(ShipRescaling, NamesThatDifferOnlyInCaseMayBeTwoFiles) {
    Ship ship;
    const Bytes other = writeClf(test::clfSquare("other"));
    test::writeBytes(ship.dir.file("HULL.clf"), other);
    if (test::readBytes(ship.dir.file("hull.clf")) == other)
        GTEST_SKIP() << "file names here ignore case";
    DefBuilder().add(entry(200, "HULL.clf")).add(entry(200, "hull.clf")).write(ship.defPath);

    rescaleShip(ship.defPath, 2, ship.paths, ship.prompt);

    EXPECT_EQ(test::readBytes(ship.dir.file("HULL.clf")), *rescaledClf(other, 2));
    EXPECT_EQ(test::readBytes(ship.dir.file("hull.clf")), ship.once("hull.clf", 2));
}

// The demo ship in a fresh folder, and what every file in it held before the test.
struct DemoShip {
    using Files = std::map<std::string, Bytes>;

    DemoShip() : paths(harness.dir.path()) {
        // Written once, then copied for each test.
        static const test::TempDir original;
        static const bool written = demo::writeDemoShip(original.path());
        EXPECT_TRUE(written);
        for (const auto& entry : std::filesystem::directory_iterator(original.path()))
            std::filesystem::copy(entry.path(), harness.dir.file(entry.path().filename()));
        before = files();
    }
    // Every entry of the folder by name: a file's bytes, or nothing for anything else.
    Files files() const {
        Files all;
        for (const auto& entry : std::filesystem::directory_iterator(harness.dir.path())) {
            const std::string path = entry.path().string();
            all[entry.path().filename().string()] =
                entry.is_regular_file() ? test::readBytes(path) : Bytes{};
        }
        return all;
    }
    std::string file(const std::string& name) const { return harness.dir.file(name); }
    bool rescale(float factor, const ShipRescaleHooks& hooks = {}) {
        return rescaleShip(defPath, factor, paths, prompt, hooks);
    }

    test::SceneHarness harness;  // its folder holds the ship, as when a viewer starts there
    SearchPaths paths;
    ScriptedPrompt prompt;
    std::string defPath = harness.dir.file(demo::kDemoDefFile);
    Files before;
};

// The names whose entries differ between two listings of the folder (or are in only one).
std::vector<std::string> differing(const DemoShip::Files& a, const DemoShip::Files& b) {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        if (other == b.end() || other->second != bytes)
            names.push_back(name);
    }
    for (const auto& [name, bytes] : b) {
        if (!a.contains(name))
            names.push_back(name);
    }
    return names;
}

// The files of the demo ship that a rescale rewrites, in the order they are prepared (the DEF,
// then by the first record naming each), and how each is rescaled.
const std::vector<std::pair<std::string, RescaledKind>> kDemoRescaled = {
    {"Demo.def", RescaledKind::DefPositions}, {"hull.clf", RescaledKind::Clf},
    {"mast.cff", RescaledKind::Cff},          {"mizzen.cff", RescaledKind::Cff},
    {"bowsprit.cff", RescaledKind::Cff},      {"yard.cff", RescaledKind::Cff},
    {"topyard.cff", RescaledKind::Cff},       {"Demo.sail", RescaledKind::SailFile},
    {"patch.clf", RescaledKind::Clf},
};

Bytes rescaledAs(const Bytes& bytes, RescaledKind kind, float factor) {
    switch (kind) {
        case RescaledKind::Clf:
            return *rescaledClf(bytes, factor);
        case RescaledKind::Cff:
            return *rescaledCff(bytes, factor);
        case RescaledKind::SailFile:
            return *rescaledSailFile(bytes, factor);
        case RescaledKind::DefPositions:
            break;
    }
    return *rescaledDefPositions(bytes, factor);
}

// What the ship viewer builds from the ship: each object's kind, place and level-0 vertices.
struct Built {
    ObjectKind kind;
    Vec3 at;
    std::vector<Vec3> vertices;
};

std::vector<Built> assembled(test::SceneHarness& harness, const std::string& defPath) {
    harness.scene.clear(harness.listener);
    harness.textures.releaseTextures();
    EXPECT_EQ(assembleShip(harness.scene, defPath, harness.services()), 1);
    std::vector<Built> built;
    for (int slot = 0; slot < harness.scene.capacity(); ++slot) {
        const SceneObject* o = harness.scene.object(slot);
        if (!o)
            continue;
        Built b{o->kind, {o->world[12], o->world[13], o->world[14]}, {}};
        for (const MeshPart& part : o->lodMeshes[0]) {
            for (const RenderVertex& v : part.vertices)
                b.vertices.push_back({v.x, v.y, v.z});
        }
        built.push_back(std::move(b));
    }
    return built;
}

void expectTwice(Vec3 after, Vec3 before, const std::string& what) {
    const auto near = [](float a, float b) {
        return std::fabs(a - 2 * b) <= 1e-5f * (1 + std::fabs(a));
    };
    EXPECT_TRUE(near(after.x, before.x) && near(after.y, before.y) && near(after.z, before.z))
        << what << ": (" << after.x << ", " << after.y << ", " << after.z << ") after (" << before.x
        << ", " << before.y << ", " << before.z << ")";
}

TEST(ShipRescaling, TheDemoShipIsRescaledAsAWholeAndReadsBackTwiceAsLarge) {
    DemoShip ship;
    const std::vector<Built> before = assembled(ship.harness, ship.defPath);
    std::vector<std::string> preparedNames;
    ShipRescaleHooks hooks;
    hooks.beforeWrite = [&](std::size_t index, AtomicFile&) {
        EXPECT_EQ(index, preparedNames.size());
        preparedNames.push_back(index < kDemoRescaled.size() ? kDemoRescaled[index].first : "?");
    };
    std::vector<std::string> replacedNames;
    hooks.beforeReplace = [&](std::size_t, const std::string& target) {
        replacedNames.push_back(std::filesystem::path(target).filename().string());
    };

    EXPECT_TRUE(ship.rescale(2, hooks));

    EXPECT_TRUE(ship.prompt.texts().empty());
    EXPECT_EQ(preparedNames.size(), kDemoRescaled.size());
    // The parts are put in place first, the DEF last.
    ASSERT_EQ(replacedNames.size(), kDemoRescaled.size());
    EXPECT_EQ(replacedNames.back(), "Demo.def");
    // Each rewritten file holds exactly its own rescaled bytes; every other file (textures,
    // cannons, the rudder) is untouched, and nothing is left beside them.
    DemoShip::Files expected = ship.before;
    for (const auto& [name, kind] : kDemoRescaled)
        expected[name] = rescaledAs(ship.before.at(name), kind, 2);
    EXPECT_EQ(differing(ship.files(), expected), std::vector<std::string>{});

    // Read back by the ship viewer: every object stands twice as far out, and every model, patch
    // and sail is twice as large. Cannons and flags keep their own size.
    const std::vector<Built> after = assembled(ship.harness, ship.defPath);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::string what = "object " + std::to_string(i);
        EXPECT_EQ(after[i].kind, before[i].kind) << what;
        expectTwice(after[i].at, before[i].at, what);
        const ObjectKind kind = after[i].kind;
        if (kind != ObjectKind::Model && kind != ObjectKind::Patch && kind != ObjectKind::Sail)
            continue;
        ASSERT_EQ(after[i].vertices.size(), before[i].vertices.size()) << what;
        for (std::size_t k = 0; k < after[i].vertices.size(); ++k)
            expectTwice(after[i].vertices[k], before[i].vertices[k],
                        what + " vertex " + std::to_string(k));
    }
}

TEST(ShipRescaling, AFileThatCannotBePreparedLeavesEveryFileAsItWas) {
    struct Fault {
        std::string what;
        std::string stoppedBy;  // the file the message names
        std::function<void(DemoShip&, ShipRescaleHooks&)> arrange;
    };
    std::vector<Fault> faults;
    // A write that fails part-way, as on a full disk, at each file in turn.
    for (std::size_t k = 0; k < kDemoRescaled.size(); ++k) {
        faults.push_back({"write of file " + std::to_string(k), kDemoRescaled[k].first,
                          [k](DemoShip&, ShipRescaleHooks& hooks) {
                              hooks.beforeWrite = [k](std::size_t index, AtomicFile& file) {
                                  if (index == k)
                                      file.failAfterBytes(40);
                              };
                          }});
    }
    // A part marked read-only, and one that does not parse.
    faults.push_back({"read-only yard", "yard.cff", [](DemoShip& ship, ShipRescaleHooks&) {
                          std::filesystem::permissions(ship.file("yard.cff"),
                                                       std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read);
                      }});
    faults.push_back({"truncated hull", "hull.clf", [](DemoShip& ship, ShipRescaleHooks&) {
                          Bytes cut = ship.before.at("hull.clf");
                          cut.resize(cut.size() - 1);
                          test::writeBytes(ship.file("hull.clf"), cut);
                      }});

    for (const Fault& fault : faults) {
        DemoShip ship;
        ShipRescaleHooks hooks;
        fault.arrange(ship, hooks);
        const DemoShip::Files arranged = ship.files();
        EXPECT_FALSE(ship.rescale(2, hooks)) << fault.what;
        EXPECT_EQ(differing(ship.files(), arranged), std::vector<std::string>{}) << fault.what;
        EXPECT_EQ(ship.prompt.texts(),
                  std::vector<std::string>{
                      formatText(kShipNotRescaledText, ship.file(fault.stoppedBy).c_str())})
            << fault.what;
    }
}

TEST(ShipRescaling, AFailedReplacementSaysWhichFilesAreRescaled) {
    // The order the prepared files replace their targets: the parts, then the DEF.
    std::vector<std::string> order;
    for (std::size_t k = 1; k < kDemoRescaled.size(); ++k)
        order.push_back(kDemoRescaled[k].first);
    order.push_back(kDemoRescaled[0].first);
    const auto kindOf = [](const std::string& name) {
        for (const auto& [n, kind] : kDemoRescaled) {
            if (n == name)
                return kind;
        }
        return RescaledKind::Clf;
    };

    for (std::size_t k = 0; k < order.size(); ++k) {
        DemoShip ship;
        // The k-th target turns into a folder before it is replaced: the rename cannot happen.
        ShipRescaleHooks hooks;
        std::size_t replacement = 0;
        hooks.beforeReplace = [&](std::size_t, const std::string& target) {
            if (replacement++ != k)
                return;
            std::filesystem::remove(target);
            std::filesystem::create_directory(target);
            test::writeBytes(target + "/keep", {1});
        };
        EXPECT_FALSE(ship.rescale(2, hooks)) << k;

        DemoShip::Files expected = ship.before;
        std::vector<std::string> rescaled, left;
        for (std::size_t j = 0; j < order.size(); ++j) {
            const std::string& name = order[j];
            if (j < k) {
                expected[name] = rescaledAs(ship.before.at(name), kindOf(name), 2);
                rescaled.push_back(ship.file(name));
            } else {
                left.push_back(ship.file(name));
            }
        }
        expected[order[k]] = Bytes{};  // the folder
        EXPECT_EQ(differing(ship.files(), expected), std::vector<std::string>{}) << k;
        const auto lines = [](const std::vector<std::string>& paths) {
            std::string text;
            for (const std::string& path : paths)
                text += (text.empty() ? "" : "\n") + path;
            return text;
        };
        const std::string message =
            k == 0 ? formatText(kShipNotRescaledText, ship.file(order[k]).c_str())
                   : formatText(kShipPartlyRescaledText, ship.file(order[k]).c_str(),
                                lines(rescaled).c_str(), lines(left).c_str());
        EXPECT_EQ(ship.prompt.texts(), std::vector<std::string>{message}) << k;
    }
}

}  // namespace
}  // namespace slipway
