#pragma once

// The application object's integer tag, the process-wide start-up failure flag: 0 at start, 1
// once the central data module failed to be created. Every later start-up step tests it. It lives
// here rather than on the GUI's application object so that the data modules can set it.
namespace Application {
int Tag();
void setTag(int tag);
} // namespace Application
