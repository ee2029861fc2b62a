/*
 * Builds a small dialog that names a patient and will not accept until a reason is given; Reason()
 * returns the typed text without surrounding spaces.
 */
#include "forms/U_ArchiveReason.h"

#include "ui/MessageBox.h"
#include "ui/Named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvaro
{

namespace
{

constexpr int LongestReason = 200;

} // namespace

TF_ArchiveReason::TF_ArchiveReason(const QString& patient, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_ArchiveReason"));
    setWindowTitle(QStringLiteral("取消归档"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(patient, this));
    column->addWidget(new QLabel(QStringLiteral("取消归档的原因："), this));
    TxtReason = Named(new QLineEdit(this), QStringLiteral("TxtReason"));
    // Typing stops at LongestReason characters.
    TxtReason->setMaxLength(LongestReason);
    TxtReason->setMinimumWidth(360);
    column->addWidget(TxtReason);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = NamedButton(QStringLiteral("BtnOK"), QStringLiteral("确定"), this);
    BtnCancel = NamedButton(QStringLiteral("BtnCancel"), QStringLiteral("取消"), this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    column->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, &TF_ArchiveReason::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the field goes through the same check as 确定 rather than accepting directly.
    connect(TxtReason, &QLineEdit::returnPressed, this, &TF_ArchiveReason::BtnOKClick);
}

QString TF_ArchiveReason::Reason() const
{
    return TxtReason->text().trimmed();
}

void TF_ArchiveReason::BtnOKClick()
{
    // A reason of only spaces counts as empty because Reason() trims. The dialog then stays open
    // with the focus back in the field, so it is accepted only when a reason is given.
    if (Reason().isEmpty()) {
        MessageBox::Information(this, QStringLiteral("请输入取消归档的原因!"));
        TxtReason->setFocus();
        return;
    }
    accept();
}

} // namespace kelvaro
