#include "shared/global_settings.h"

namespace zelk {

TGlobalSettings& Globals() {
    static TGlobalSettings settings;
    return settings;
}

}  // namespace zelk
