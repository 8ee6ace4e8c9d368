/*
 * A single process-wide int with no locking, read and written only through these two functions.
 */
#include "framework/settings/zrApplicationTag.h"

namespace {
int s_tag = 0;
}

int Application::Tag() {
    return s_tag;
}

void Application::setTag(int tag) {
    s_tag = tag;
}
