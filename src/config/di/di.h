#pragma once

namespace tavora::di {

class Locator;

// Creates the program's registry and fills it in order: the window helper, the API
// providers, the repositories and the state holders. A second call is an error.
void setupLocator();
void setupLocator(Locator& target);

void registerApiProvider(Locator& target);
void registerRepositury(Locator& target);
void registerProvider(Locator& target);

} // namespace tavora::di
