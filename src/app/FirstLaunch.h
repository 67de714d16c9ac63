#pragma once

// The first launch ever is recorded in the user preferences; on that launch
// the installed program is added to the user's login items.
namespace FirstLaunch {

// Does nothing after the first launch was recorded. A program that is not
// installed (run from a build tree) still records it.
void registerLoginItem();

} // namespace FirstLaunch
