#pragma once
// The counter's "兑换赠品(&V)": the back office's exchange window, open to cashiers whose role holds
// the gift-management right, with the member confirming the card by its password.
void PosGiftExchange();
