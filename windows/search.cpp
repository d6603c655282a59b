#include "search.h"

Tsearchf *searchf = nullptr;

QString noSearchResults() {
    return QStringLiteral("ليس هناك نتائج للبحث");
}

Tsearchf::Tsearchf() : SkinnedForm(layout::search) {
    onShow([this] { FormShow(); });
    bindCloseAndMinimise({"Label1"}, "Label2");
}

void Tsearchf::FormShow() {
    loadBackground();
}
