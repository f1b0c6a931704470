// How the gesture tests read what a window told its host.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "host/vst_host.h"

namespace gestures {

// Per parameter, the host's calls from call `from` up to call `to` (all when past the end), in
// order: b(egin), a(utomate), e(nd).
inline std::map<int32_t, std::string> EditsByIndex(const quelvar::host::HostEvents& events,
                                                   size_t from = 0, size_t to = SIZE_MAX) {
    std::map<int32_t, std::string> edits;
    for (size_t i = from; i < std::min(to, events.editorCalls.size()); ++i) {
        const auto& call = events.editorCalls[i];
        edits[call.index] += call.opcode == vst::audioMasterBeginEdit  ? 'b'
                             : call.opcode == vst::audioMasterEndEdit  ? 'e'
                             : call.opcode == vst::audioMasterAutomate ? 'a'
                                                                       : '?';
    }
    return edits;
}

}  // namespace gestures
