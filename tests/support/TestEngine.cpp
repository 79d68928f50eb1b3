#include "support/TestEngine.h"

#include <cstdlib>

#include "engine/base/Log.h"

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nocterra-test-XXXXXX").string();
    if (char* made = mkdtemp(tmpl.data())) path = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
}

engine::EngineConfig EngineTest::Config() const {
    engine::EngineConfig c;
    c.dataDir = (dir.path / ("data" + std::to_string(run))).string();
    c.assetDir = NOCTERRA_ASSET_DIR;   // the build's pictures, icons and sounds
    c.backend = backend;
    return c;
}

void EngineTest::SetUp() {
    ++run;
    engine::Log::SetEcho(false);
    engine::Engine::Create(Config());
}

void EngineTest::TearDown() { engine::Engine::Shutdown(); }

void EngineTest::Restart() {
    engine::Engine::Shutdown();
    engine::Engine::Create(Config());
}
