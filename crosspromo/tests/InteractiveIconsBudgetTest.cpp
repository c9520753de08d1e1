// The icons' budgets: how many icons live at once, and the image files an icon accepts.
#include <gtest/gtest.h>

#include <fstream>

#include "CrossPromoFixture.h"
#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "crosspromo/icons/InteractiveIcons.h"
#include "crosspromo/service/CrossPromoService.h"
#include "engine/render/Texture.h"

namespace Velloran::CrossPromo::testing {
namespace {

// Each test writes its own pictures into a temporary directory. The service is released in
// TearDown before the static queue is cleared and the engine fixture goes down.
class IconBudgetTest : public engine::testing::EngineFixture {
protected:
    void TearDown() override {
        service_.reset();
        LocalQueueSource::entries.clear();
        EngineFixture::TearDown();
    }
    std::string WritePng(const std::string& name, int width, int height, std::size_t padTo = 0) {
        auto bytes = engine::Texture2D(width, height).EncodeToPNG();
        // Pads with zeros but never shortens: a picture already longer than padTo keeps its size,
        // and the default of 0 adds nothing.
        if (bytes.size() < padTo) bytes.resize(padTo, 0);  // bytes after the picture's end
        const auto path = dir_.path() / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be read on return.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    engine::testing::TempDir dir_;
    engine::testing::LogCapture log_;
    std::unique_ptr<CrossPromoService> service_;
};

TEST_F(IconBudgetTest, NoMoreIconsLiveAtOnceThanTheLimit) {
    const std::string image = WritePng("icon.png", 2, 2);
    // Eight games more than the limit, so that a refused icon is due to the limit and not to an
    // empty queue.
    std::vector<WaterfallEntry> games(InteractiveIconsController::kMaxIcons + 8);
    for (std::size_t i = 0; i < games.size(); ++i) {
        games[i].targetPlacement = "default";
        games[i].internalId = "com.velloran.icon" + std::to_string(i);
        auto asset = std::make_shared<Asset>("https://assets.velloran.example/icon" + std::to_string(i) + ".png");
        asset->LocalUri = image;  // downloaded
        games[i].contents.emplace_back(nullptr, asset);
    }
    service_ = LocalQueueSource::StartService(AdUnit::InteractiveIcon, std::move(games));
    ASSERT_NE(service_, nullptr);

    std::vector<std::shared_ptr<InteractiveIcon>> icons;
    for (std::size_t i = 0; i < InteractiveIconsController::kMaxIcons; ++i) {
        // The vector keeps every icon alive; an icon that is let go would no longer count as live.
        icons.push_back(service_->GetAd<InteractiveIcon>());
        ASSERT_NE(icons.back(), nullptr) << i;
    }
    EXPECT_EQ(service_->GetAd<InteractiveIcon>(), nullptr);
    EXPECT_EQ(log_.Count(engine::LogType::Warning, "[CP] No more than 32 interactive icons are shown at once."), 1u);
    // Destroying one icon makes room for one more, even though the vector still points to it.
    icons.front()->Destroy();
    EXPECT_NE(service_->GetAd<InteractiveIcon>(), nullptr);
}

TEST_F(IconBudgetTest, AnImageLoadsOnlyWithinTheByteAndSideLimits) {
    // Cases sit exactly on a limit and one past it. The thin pictures exceed one side only, and
    // the padded ones vary the file size alone. The largest picture also has to encode to no more
    // than kMaxImageBytes, or its case would fail for the wrong reason.
    const int side = IconDisplay::kMaxImageSide;
    const auto bytes = static_cast<std::size_t>(IconDisplay::kMaxImageBytes);
    struct Case {
        std::string name;
        int width, height;
        std::size_t padTo;
        bool loads;
    } cases[] = {
        {"largest.png", side, side, 0, true},
        {"wide.png", side + 1, 4, 0, false},
        {"tall.png", 4, side + 1, 0, false},
        {"full.png", 4, 4, bytes, true},
        {"heavy.png", 4, 4, bytes + 1, false},
    };
    for (const Case& c : cases) {
        const auto texture = IconDisplay::ReadImage(WritePng(c.name, c.width, c.height, c.padTo));
        EXPECT_EQ(texture != nullptr, c.loads) << c.name;
    }
    // A file of zero bytes gives a null texture rather than an exception.
    std::ofstream(dir_.path() / "empty.png").close();
    EXPECT_FALSE(IconDisplay::ReadImage((dir_.path() / "empty.png").string()));
}

}  // namespace
}  // namespace Velloran::CrossPromo::testing
