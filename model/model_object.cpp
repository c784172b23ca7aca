/*
 * Keeps the old-format flag for loaders and an empty default for Serialize.
 */
#include "model/model_object.h"

#include <atomic>

namespace {
std::atomic<bool> s_oldFormat{false};
}

void CModelObject::Serialize(CArchive&, int) {}

bool GetOldFormatFlag() {
    return s_oldFormat.load();
}

void SetOldFormatFlag(bool on) {
    s_oldFormat.store(on);
}
