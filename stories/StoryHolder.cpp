#include "stories/StoryHolder.h"

#include "core/KelvaneApp.h"

StoryHolder* StoryHolder::Current() { return dynamic_cast<StoryHolder*>(KelvaneApp::Instance().Get()); }
