#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AsyncTestSupport.h"
#include "FrameworkFixture.h"
#include "LoopbackServer.h"
#include "engine/platform/Application.h"
#include "framework/assets/AssetsService.h"
#include "framework/config/ConfigTools.h"

using namespace Velloran;
using engine::testing::LoopbackServer;
using engine::testing::ScriptedResponse;

namespace {

class AssetsServiceTest : public frameworktests::FrameworkTest {
protected:
    // Downloads and waits for the answer (requests answered from the cache finish at once).
    std::shared_ptr<AssetFileDownloadRequest> Download(const std::string& url, uint32_t version) {
        bool done = false;
        auto finish = [&](std::shared_ptr<AssetFileDownloadRequest>) { done = true; };
        auto request = service_.DownloadTemporaryResource(url, version, nullptr, finish, finish);
        EXPECT_TRUE(engine::testing::PumpUntil([&] { return done; }));
        return request;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    size_t Hits(const std::string& path) const {
        size_t n = 0;
        for (const auto& r : server_.Requests())
            if (r.path == path) ++n;
        return n;
    }

    Assets::AssetsService service_;
    // The service downloads through the process-wide client, which outlives this server.
    LoopbackServer server_{LoopbackServer::Transport::Plain,
                           LoopbackServer::Connections::CloseAfterEachAnswer};
};

TEST_F(AssetsServiceTest, SecondRequestForTheSameVersionComesFromTheCache) {
    server_.Script("/promo/banner.png", ScriptedResponse{200, {{"Content-Type", "image/png"}}, "PNGDATA"});
    const std::string url = server_.Url("/promo/banner.png") + "?token=abc";

    auto first = Download(url, 1);
    ASSERT_TRUE(first->IsSuccessful);
    EXPECT_EQ(first->StatusCode, 200);
    EXPECT_EQ(Read(first->DestinationPath), "PNGDATA");
    // Named by a hash of the address, inside the cache folder.
    const std::filesystem::path path(first->DestinationPath);
    EXPECT_EQ(path.extension(), ".png");
    EXPECT_EQ(path.parent_path(), std::filesystem::path(engine::Application::temporaryCachePath()) / "Temp");
    EXPECT_EQ(path.stem().string(), ConfigTools::GetChecksum(url));

    auto second = Download(url, 1);
    EXPECT_TRUE(second->IsDone);
    EXPECT_TRUE(second->IsSuccessful);
    EXPECT_EQ(second->DestinationPath, first->DestinationPath);
    EXPECT_EQ(Hits("/promo/banner.png"), 1u);
    EXPECT_TRUE(service_.IsTemporaryResourceUpToDate(url, 1));
    EXPECT_FALSE(service_.IsTemporaryResourceUpToDate(url, 2));
    EXPECT_EQ(AllLogText().find("token=abc"), std::string::npos);
}

TEST_F(AssetsServiceTest, HigherVersionDownloadsAgainAndReplacesTheCachedFile) {
    server_.Script("/page", ScriptedResponse{200, {{"Content-Type", "text/html; charset=utf-8"}}, "v1"});
    const std::string url = server_.Url("/page");
    auto v1 = Download(url, 1);
    EXPECT_EQ(std::filesystem::path(v1->DestinationPath).extension(), ".html");

    server_.Script("/page", ScriptedResponse{200, {{"Content-Type", "application/octet-stream"}}, "v2"});
    auto v2 = Download(url, 2);
    ASSERT_TRUE(v2->IsSuccessful);
    EXPECT_EQ(Hits("/page"), 2u);
    EXPECT_EQ(std::filesystem::path(v2->DestinationPath).extension(), "");  // unknown type: no extension
    EXPECT_EQ(Read(v2->DestinationPath), "v2");
    EXPECT_FALSE(std::filesystem::exists(v1->DestinationPath));
    EXPECT_EQ(service_.GetCachedTemporaryResourcePath(url), v2->DestinationPath);
    EXPECT_TRUE(service_.IsTemporaryResourceUpToDate(url, 2));

    auto older = Download(url, 1);  // a lower version than cached is still served, with a warning
    EXPECT_TRUE(older->IsSuccessful);
    EXPECT_EQ(Logged(engine::LogType::Warning, "version is higher than required"), 1u);
    EXPECT_EQ(Hits("/page"), 2u);
}

TEST_F(AssetsServiceTest, FailedDownloadLeavesNothingInTheCache) {
    server_.Script("/missing.mp4", ScriptedResponse{404, {}, "nope"});
    const std::string url = server_.Url("/missing.mp4");
    bool failed = false;
    auto request = service_.DownloadTemporaryResource(
        url, 1, nullptr, nullptr, [&](std::shared_ptr<AssetFileDownloadRequest>) { failed = true; });
    ASSERT_TRUE(engine::testing::PumpUntil([&] { return failed; }));
    EXPECT_TRUE(request->IsDone);
    EXPECT_FALSE(request->IsSuccessful);
    EXPECT_EQ(request->StatusCode, 404);
    EXPECT_FALSE(std::filesystem::exists(service_.GetCachedTemporaryResourcePath(url)));
    EXPECT_FALSE(service_.IsTemporaryResourceUpToDate(url, 1));

    auto empty = Download("", 1);
    EXPECT_FALSE(empty->IsSuccessful);
    EXPECT_EQ(Logged(engine::LogType::Error, "Invalid url ``."), 1u);
}

TEST_F(AssetsServiceTest, DamagedMetaFileFailsTheRequest) {
    server_.Script("/a.gif", ScriptedResponse{200, {{"Content-Type", "image/gif"}}, "GIF"});
    const std::string url = server_.Url("/a.gif");
    auto ok = Download(url, 1);
    ASSERT_TRUE(ok->IsSuccessful);
    // Served from the cache once, so its meta file was read; damaged afterwards, it is read again.
    ASSERT_TRUE(Download(url, 1)->IsSuccessful);
    EXPECT_TRUE(service_.IsTemporaryResourceUpToDate(url, 1));
    std::ofstream(std::filesystem::path(ok->DestinationPath).replace_extension(".meta")) << "{broken";
    EXPECT_FALSE(service_.IsTemporaryResourceUpToDate(url, 1));
    auto bad = Download(url, 1);
    EXPECT_FALSE(bad->IsSuccessful);
    EXPECT_EQ(Logged(engine::LogType::Warning, "Cache processing failed"), 1u);
    service_.DeleteTemporaryResource(url);
    EXPECT_FALSE(std::filesystem::exists(ok->DestinationPath));
}

}  // namespace
