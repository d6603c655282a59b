#include "search.h"

#include "platform/application.h"
#include "platform/hotspot.h"

Tsearchf *searchf = nullptr;

Tsearchf::Tsearchf() : SkinnedForm(layout::search) {
    onShow([this] { FormShow(); });
    hotSpot("Label1")->onClick([this] { Label1Click(); });
    hotSpot("Label2")->onClick([this] { Label2Click(); });
}

void Tsearchf::FormShow() {
    loadBackground();
}

void Tsearchf::Label1Click() {
    close();
}

void Tsearchf::Label2Click() {
    Application::instance().minimise();
}
