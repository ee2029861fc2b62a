#pragma once

class QHBoxLayout;

namespace kelvaro
{

class TF_Main;

// "病区批量录入" (BtnWardRound) on the chart page's tool bar `row`, and F3
// anywhere in the window, the tree and the list included.
void AddWardRound(TF_Main& main, QHBoxLayout* row);

// Opens the ward round on the nurse's own section (the administrator
// chooses); the chart on view then shows what the round stored.
void BtnWardRoundClick(TF_Main& main);

} // namespace kelvaro
