#include "search.h"

Tsearchf *searchf = nullptr;

Tsearchf::Tsearchf() : SkinnedForm(layout::search) {
    onShow([this] { FormShow(); });
    bindCloseAndMinimise({"Label1"}, "Label2");
}

void Tsearchf::FormShow() {
    loadBackground();
}
