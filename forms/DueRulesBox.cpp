/*
 * Builds one form row per due-parameter item: a combo box for route and method items, a line edit
 * for the rest. The controls are kept in fields_ in the same order, so Show and Take pair each
 * control with items[i] by position alone.
 */
#include "forms/DueRulesBox.h"

#include "forms/EditDataFields.h"
#include "ui/Named.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace kelvaro
{

DueRulesBox::DueRulesBox(QWidget* parent) : QGroupBox(QStringLiteral("应测规则"), parent)
{
    auto* layout = new QFormLayout(this);
    for (const DueParameterItem& item : DueParameterItems()) {
        QWidget* field = nullptr;
        if (item.kind == DueParameterItem::Kind::Route ||
            item.kind == DueParameterItem::Kind::Method) {
            auto* box = Named(new QComboBox(this), QStringLiteral("CBox") + item.key);
            // Method boxes offer WarningMethodNames; route boxes offer the three measuring routes.
            box->addItems(item.kind == DueParameterItem::Kind::Method
                              ? WarningMethodNames()
                              : QStringList{QStringLiteral("腋表"), QStringLiteral("口表"),
                                            QStringLiteral("肛表")});
            field = box;
        } else {
            field = Named(new QLineEdit(this), QStringLiteral("Txt") + item.key);
        }
        layout->addRow(item.name + QStringLiteral("："), field);
        fields_.push_back(field);
    }
}

void DueRulesBox::Show(const DueParameters& parameters)
{
    const auto& items = DueParameterItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const QString text = DueParameterText(parameters, items[i]);
        // Combo boxes take the text as their current text; line edits go through SetControlText.
        if (auto* box = qobject_cast<QComboBox*>(fields_[i]))
            box->setCurrentText(text);
        else
            SetControlText(fields_[i], text);
    }
}

bool DueRulesBox::Take(DueParameters& parameters, QString& error) const
{
    const auto& items = DueParameterItems();
    for (size_t i = 0; i < items.size(); ++i) {
        // Stops at the first item that fails; items before it have already been written into
        // parameters.
        if (!TakeDueParameter(parameters, items[i], ControlText(fields_[i]), &error)) {
            fields_[i]->setFocus();
            return false;
        }
    }
    return true;
}

} // namespace kelvaro
