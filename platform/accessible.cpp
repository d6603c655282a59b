// SPDX-License-Identifier: MIT
#include "accessible.h"

#include "form.h"

#include <QAccessibleWidget>

namespace {

// Answers a screen reader's queries from the form's state at that moment, so role and name follow
// modality, title and purpose.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(Form *form) : QAccessibleWidget(form, QAccessible::Window) {}

    QAccessible::Role role() const override {
        return form()->isShownModally() ? QAccessible::Dialog : QAccessible::Window;
    }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || form()->purpose().isEmpty())
            return QAccessibleWidget::text(t);
        // Both places are filled in one pass, so a "%2" inside the title stays literal.
        return QStringLiteral("%1 — %2").arg(form()->windowTitle(), form()->purpose());
    }

private:
    Form *form() const { return static_cast<Form *>(widget()); }
};

QAccessibleInterface *forForm(const QString &className, QObject *object) {
    // Qt tries an object's class name, then its base classes' names, so subclasses of Form match
    // here too; null lets the search go on.
    if (className == QLatin1String("Form") && object && object->isWidgetType())
        return new FormAccessible(static_cast<Form *>(object));
    return nullptr;
}

} // namespace

void installWindowAccessibility() {
    // The static's initialiser runs once, so repeated calls install one factory.
    static const bool installed = [] {
        QAccessible::installFactory(forForm);
        return true;
    }();
    Q_UNUSED(installed);
}
