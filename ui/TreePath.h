#pragma once
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace kelvaro
{

// A tree node named by the texts of the nodes from its root down to it.
QStringList PathOf(const QTreeWidgetItem* node);
// The node at `path` (the first where texts repeat); nullptr when there is none.
QTreeWidgetItem* NodeAt(const QTreeWidget& tree, const QStringList& path);

} // namespace kelvaro
