// Small files that state huge sizes, fed to every reader: each refuses them, or bounds what it
// holds, before it allocates what a header announces. Only pixels a file really holds may cost
// more than a small multiple of its bytes. What a reader holds is measured by counting
// operator new in this program (PeakAllocation).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ModelFixtures.h"
#include "PeakAllocation.h"
#include "SceneHarness.h"
#include "engine/ModelLoader.h"
#include "engine/ShipAssembly.h"
#include "engine/TextureStore.h"
#include "formats/CffLayout.h"
#include "formats/ClfLayout.h"
#include "formats/DefDiagnosis.h"
#include "formats/DefFile.h"
#include "formats/DefRecord.h"
#include "formats/DefRecordReader.h"
#include "formats/FileRescaling.h"
#include "formats/SailFile.h"
#include "formats/SailLayout.h"
#include "pixels/TfFile.h"
#include "pixels/TfPreview.h"
#include "pixels/TgaFile.h"
#include "support/DefBuilder.h"
#include "support/TfBuilder.h"
#include "support/TgaBuilder.h"

namespace slipway {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Span = std::span<const std::uint8_t>;
using test::PeakAllocation;

// What a reader may hold at once for a file of `size` bytes, when it decodes no pixels: a
// fixed amount for names, messages, bookkeeping and read buffers (a file is read in pieces of
// 64 KiB), and a small multiple of the file. A header's stated size never enters it.
std::size_t allowance(std::size_t size) {
    return 128 * 1024 + 16 * size;
}

struct Case {
    std::string what;
    Bytes bytes;
    std::function<bool(Span)> read;  // true when the reader accepts the file
    bool accepted;
};

void expectBounded(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        bool accepted = false;
        std::size_t peak = 0;
        {
            PeakAllocation measure;
            accepted = c.read(c.bytes);
            peak = measure.peak();
        }
        EXPECT_EQ(accepted, c.accepted) << c.what;
        EXPECT_LE(peak, allowance(c.bytes.size()))
            << c.what << ": " << c.bytes.size() << " bytes held " << peak << " bytes";
    }
}

// A TGA file of 50 bytes whatever its header says.
Bytes tga50(std::uint16_t width, std::uint16_t height, std::uint8_t depth, std::uint8_t type = 2) {
    test::TgaBuilder tga;
    tga.imageType = type;
    tga.width = width;
    tga.height = height;
    tga.depth = depth;
    tga.pixels.assign(32, 0x81);  // as run-length packets: repeat two pixels
    return tga.build();
}

// A TF file of 50 bytes whatever its header says.
Bytes tf50(std::uint32_t width, std::uint32_t height, std::uint8_t count16 = 1,
           std::uint8_t count8 = 0) {
    test::TfBuilder tf;
    tf.width = width;
    tf.height = height;
    tf.count16 = count16;
    tf.count8 = count8;
    tf.body.assign(34, 0x11);
    return tf.build();
}

// `bytes` with the u32 at `offset` replaced.
Bytes patched(Bytes bytes, std::size_t offset, std::uint32_t value) {
    test::patchU32(bytes, offset, value);
    return bytes;
}

TEST(ReaderBounds, TheCountSeesWhatAReaderHolds) {
    // Pixels a file really holds are decoded, and the measure shows what that costs.
    const Bytes picture = test::tgaFile(256, 256, 24, Bytes(256 * 256 * 3, 0x40));
    DecodedTexture out;
    PeakAllocation measure;
    ASSERT_TRUE(decodeTga(picture, kShipviewRules.tga, out));
    EXPECT_GE(measure.peak(), 256u * 256u * 2u);
}

TEST(ReaderBounds, ViewerTexturesHoldNoPixelsTheirFileLacks) {
    const struct {
        const char* what;
        bool tf;
        Bytes bytes;
        bool accepted;
    } files[] = {
        {"8192 x 8192 TGA of another depth", false, tga50(8192, 8192, 8), true},
        {"65535 x 65535 TGA of another depth", false, tga50(65535, 65535, 8), false},
        {"8192 x 8192 24-bit TGA", false, tga50(8192, 8192, 24), false},
        {"8192 x 8192 32-bit TGA", false, tga50(8192, 8192, 32), false},
        {"65535 x 1 16-bit TGA", false, tga50(65535, 1, 16), false},
        {"8192 x 8192 TF", true, tf50(8192, 8192), false},
        {"65535 x 65535 TF", true, tf50(65535, 65535), false},
    };
    std::vector<Case> cases;
    for (const auto& f : files) {
        const std::string name = f.tf ? "huge.tf" : "huge.tga";
        for (const ViewerRules* rules : {&kShipviewRules, &kMeshviewRules}) {
            const std::string viewer =
                rules == &kShipviewRules ? ", ship viewer" : ", model editor";
            const bool tf = f.tf;
            cases.push_back({f.what + std::string(", decoded") + viewer, f.bytes,
                             [tf, rules](Span bytes) {
                                 DecodedTexture out;
                                 return tf ? decodeTf(bytes, out)
                                           : decodeTga(bytes, rules->tga, out);
                             },
                             f.accepted});
            // The store is made before measuring: its slots are not the file's cost.
            auto store = std::make_shared<TextureStore>(*rules);
            cases.push_back({f.what + std::string(", stored") + viewer, f.bytes,
                             [store, name](Span bytes) {
                                 NullTrace trace;
                                 return store->loadTextureFromBytes(name, bytes, trace);
                             },
                             f.accepted});
        }
    }
    expectBounded(cases);
}

TEST(ReaderBounds, PictureReadersRefuseSizesTheirBytesCannotBack) {
    test::TgaBuilder mapped;  // run-length colour-mapped, with a whole colour map
    mapped.imageType = 9;
    mapped.colourMapType = 1;
    mapped.mapLength = 256;
    mapped.mapEntryBits = 24;
    mapped.colourMap.assign(768, 0x33);
    mapped.width = mapped.height = 32768;
    mapped.depth = 8;
    mapped.pixels.assign(32, 0xFF);
    const auto tga = [](Span bytes) { return TgaFile().loadPictureFrom(bytes); };
    const auto tf = [](bool use16) {
        return [use16](Span bytes) {
            TfFile file;
            file.use16 = use16;
            return file.loadPictureFrom(bytes);
        };
    };
    const auto preview = [](Span bytes) {
        PixelImage out;
        return loadTfPreview(bytes, 64, out);
    };
    expectBounded({
        {"32768 x 32768 24-bit TGA", tga50(32768, 32768, 24), tga, false},
        {"32768 x 32768 run-length 24-bit TGA", tga50(32768, 32768, 24, 10), tga, false},
        {"32768 x 32768 run-length grey TGA", tga50(32768, 32768, 8, 11), tga, false},
        {"32768 x 32768 run-length colour-mapped TGA", mapped.build(), tga, false},
        {"65535 x 65535 16-bit TGA", tga50(65535, 65535, 16), tga, false},
        {"header of a 32768 x 32768 TGA", tga50(32768, 32768, 24),
         [](Span bytes) { return TgaFile().readInfoFrom(bytes); }, true},
        {"32768 x 32768 TF, 16-bit level", tf50(32768, 32768, 16), tf(true), false},
        {"32768 x 32768 TF, 8-bit level", tf50(32768, 32768, 0, 16), tf(false), false},
        {"32768 x 32768 TF, preview", tf50(32768, 32768, 16), preview, false},
        {"32768 x 32768 TF, 8-bit preview", tf50(32768, 32768, 0, 16), preview, false},
    });
}

// Readers of one model file kind, by name, each true when it accepts the bytes.
std::vector<std::pair<std::string, std::function<bool(Span)>>> modelReaders(bool clf) {
    std::vector<std::pair<std::string, std::function<bool(Span)>>> readers;
    if (clf) {
        readers.emplace_back("layout", [](Span b) { return parseClfLayout(b).ok(); });
        readers.emplace_back("document", [](Span b) { return parseClf(b).has_value(); });
        readers.emplace_back("rescaler", [](Span b) { return rescaledClf(b, 2).has_value(); });
    } else {
        readers.emplace_back("layout", [](Span b) { return parseCffLayout(b).ok(); });
        readers.emplace_back("document", [](Span b) { return parseCff(b).has_value(); });
        readers.emplace_back("rescaler", [](Span b) { return rescaledCff(b, 2).has_value(); });
    }
    for (const ViewerRules* rules : {&kShipviewRules, &kMeshviewRules}) {
        // The scene, store and prompt are made before measuring; the reader's message is not.
        auto harness = std::make_shared<test::SceneHarness>(*rules);
        harness->prompt.reset();
        readers.emplace_back(rules == &kShipviewRules ? "ship viewer" : "model editor",
                             [harness, clf](Span b) {
                                 return (clf ? harness->clf(Bytes(b.begin(), b.end()))
                                             : harness->cff(Bytes(b.begin(), b.end()))) >= 0;
                             });
    }
    return readers;
}

TEST(ReaderBounds, ModelReadersRefuseCountsPastTheEnd) {
    constexpr std::uint32_t kHuge = 0xFFFFFFF0;
    // CLF: the header at 0, the one object's header at 48.
    const Bytes clf = writeClf(test::clfSquare());
    // CFF: the header at 0, level 0 (object count, word) right after it, then the object.
    const Bytes cff = writeCff(test::cffModel({test::cffFan(3)}));
    const std::size_t level = kCffHeaderSize;
    const std::size_t object = level + 8;
    const struct {
        const char* what;
        bool clf;
        Bytes bytes;
    } files[] = {
        {"CLF texture names", true, patched(clf, 20, kHuge)},
        {"CLF objects", true, patched(clf, 28, kHuge)},
        {"CLF key records", true, patched(clf, 48 + 32, kHuge)},
        {"CLF vertex records", true, patched(clf, 48 + 40, kHuge)},
        {"CLF triangle records", true, patched(clf, 48 + 44, kHuge)},
        {"CFF texture names", false, patched(cff, 24, 0x7FFFFFF0)},
        {"CFF objects", false, patched(cff, level, 0x7FFFFFF0)},
        {"CFF vertex records", false, patched(cff, object + 24, 0x7FFFFFF0)},
        {"CFF triangle records", false, patched(cff, object + 28, 0x7FFFFFF0)},
        {"CFF key records", false, patched(cff, object + 36, 0x7FFFFFF0)},
    };
    std::vector<Case> cases;
    for (const auto& f : files) {
        for (auto& [reader, read] : modelReaders(f.clf))
            cases.push_back({std::string(f.what) + ", " + reader, f.bytes, read, false});
    }
    // The untouched files are read by every one of them, so each refusal above is the count's.
    for (auto& [reader, read] : modelReaders(true))
        cases.push_back({"whole CLF, " + reader, clf, read, true});
    for (auto& [reader, read] : modelReaders(false))
        cases.push_back({"whole CFF, " + reader, cff, read, true});
    expectBounded(cases);
}

TEST(ReaderBounds, SailAndShipReadersHoldNoMoreThanTheRecordsPresent) {
    const SailEntry entry = test::sailEntry(0, 1);
    const Bytes sails = writeSailFile(std::vector{entry});
    // The attached-mesh count closes the 64-byte record.
    const Bytes hugeSails = patched(sails, 60, 0x7FFFFFF0);
    const auto def = test::DefBuilder().model("hull.clf").model("mast.clf").announce(0x7FFFFFF0);
    const Bytes hugeDef = def.bytes();
    SailEntry found;
    expectBounded({
        {"sail file with a huge attached-mesh count, layout", hugeSails,
         [](Span b) { return parseSailLayout(b).ok(); }, false},
        {"sail file with a huge attached-mesh count, document", hugeSails,
         [](Span b) { return parseSailFile(b).has_value(); }, false},
        {"sail file with a huge attached-mesh count, rescaler", hugeSails,
         [](Span b) { return rescaledSailFile(b, 2).has_value(); }, false},
        {"sail file with a huge attached-mesh count, lookup", hugeSails,
         [&found](Span b) { return findSailEntry(b, 0, found) == SailLookup::Found; }, false},
        {"whole sail file, document", sails, [](Span b) { return parseSailFile(b).has_value(); },
         true},
        // A DEF announcing two billion records gives the records present, as many as it holds.
        {"DEF announcing 2^31 records, document", hugeDef,
         [](Span b) { return parseDefDocument(b).has_value(); }, false},
        {"DEF announcing 2^31 records, record reader", hugeDef,
         [](Span b) {
             DefRecordReader reader(b);
             DefRecord record;
             int read = 0;
             while (reader.next(record))
                 ++read;
             return read == 2;
         },
         true},
        {"DEF announcing 2^31 records, diagnosis", hugeDef,
         [](Span b) { return !defFileProblem(b).has_value(); }, false},
        {"DEF announcing 2^31 records, rescaler", hugeDef,
         [](Span b) { return rescaledDefPositions(b, 2).has_value(); }, true},
    });
}

TEST(ReaderBounds, AShipOfHugeCountsIsAssembledFromWhatItsFilesHold) {
    ClfModel mast = test::clfSquare();
    mast.textureNames = {"blank.tga"};
    const Bytes cff = writeCff(test::cffModel({test::cffFan(3)}));
    // The ship's second part, after a mast textured with a blank texture.
    const struct {
        std::int32_t cls;
        const char* file;
        Bytes bytes;
    } parts[] = {
        {kDefClassModel, "hull.clf", patched(writeClf(test::clfSquare()), 48 + 40, 0xFFFFFFF0)},
        {kDefClassModel, "hull.cff", patched(cff, kCffHeaderSize, 0x7FFFFFF0)},
        {kDefClassSail, "Demo.sail",
         patched(writeSailFile(std::vector{test::sailEntry(1, 1)}), 60, 0x7FFFFFF0)},
    };
    for (const auto& part : parts) {
        test::SceneHarness harness;
        harness.put("mast.clf", writeClf(mast));
        harness.put("blank.tga", tga50(8192, 8192, 8));
        harness.put(part.file, part.bytes);
        test::DefEntry second;
        second.cls = part.cls;
        second.file = part.file;
        second.link = 0;
        const Bytes def =
            test::DefBuilder().model("mast.clf").add(second).announce(0x7FFFFFF0).bytes();
        const std::string defPath = harness.put("ship.def", def);
        std::size_t held = 0;
        for (const auto& name : {"mast.clf", "blank.tga", part.file, "ship.def"})
            held += test::readBytes(harness.dir.file(name)).size();
        std::vector<int> slots;
        slots.reserve(16);
        {
            PeakAllocation measure;
            assembleShip(harness.scene, defPath, harness.services(), &slots);
            EXPECT_LE(measure.peak(), allowance(held)) << part.file << ": " << held << " bytes";
        }
        // The mast is in, with its blank texture; the damaged part was refused.
        EXPECT_EQ(slots, (std::vector<int>{0, -1})) << part.file;
        EXPECT_EQ(harness.scene.objectCount(), 1) << part.file;
        ASSERT_NE(harness.textures.entry(0), nullptr);
        EXPECT_TRUE(harness.textures.entry(0)->blank);
    }
}

}  // namespace
}  // namespace slipway
