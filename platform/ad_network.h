#pragma once
// The ad network's SDK: its cut-in ad, its purchase screen and its cloud
// wallet of per-item counts. Every operation but the media key is one static
// call into the host; without a host (or the method) it does nothing.
#include <string>

namespace platform {

namespace AdNetwork {
void setOptions(int mask);
// Nothing reaches the host on this platform; the key is only held.
void setMediaKey(const std::string& key);
bool start();
// -1 when the host call is missing.
int getItemCount(const std::string& itemId);
void setItemCount(const std::string& itemId, int count);
void addItemCount(const std::string& itemId, int count);
// JSON of the purchase data; empty when the host call is missing.
std::string getItems();
void openPurchaseView();
void callCutin();
}  // namespace AdNetwork

}  // namespace platform
