#pragma once
#include "db/DueParameters.h"

#include <QGroupBox>
#include <vector>

namespace kelvaro
{

// "应测规则": the rules that say who is due, one field per stored item, each
// named "Txt" or (the route) "CBox" followed by the item's key.
class DueRulesBox : public QGroupBox
{
public:
    explicit DueRulesBox(QWidget* parent = nullptr);

    void Show(const DueParameters& parameters);
    // What the fields hold; false with the reason, the field in focus, when
    // one holds what its rule cannot use.
    bool Take(DueParameters& parameters, QString& error) const;

private:
    std::vector<QWidget*> fields_; // as DueParameterItems lists them
};

} // namespace kelvaro
