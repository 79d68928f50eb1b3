// stories/StoryHolder.h
//
// What the stories read from the app object that holds them: the solved marks, the
// repository and the filter. The product's app object is one; the stories find it through
// the framework's app object.
#pragma once

#include "stories/StoryID.h"

class StoryFilter;
class StoryRepository;

class StoryHolder {
public:
    virtual ~StoryHolder() = default;

    // The app object when it holds stories, else nullptr.
    static StoryHolder* Current();

    // The solved marks, keyed by the id's member name.
    virtual bool IsStoryAlreadyChecked(StoryID id) = 0;
    virtual void SetStoryAlreadyChecked(StoryID id, bool alreadyChecked) = 0;
    virtual StoryRepository* Repository() const = 0;
    virtual StoryFilter* Filter() const = 0;
};
