#include "guard.h"

#include "content/error.h"
#include "messages.h"

#include <exception>

void guarded(const std::function<void()> &handler) noexcept {
    if (!handler)
        return;
    try {
        handler();
    } catch (const Error &e) {
        showErrorBox(e.message());
    } catch (const std::exception &e) {
        showErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showErrorBox(QString());
    }
}
