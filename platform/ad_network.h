#pragma once
// The ad network's SDK: its cut-in ad, its purchase screen and its cloud
// wallet of per-item counts. Every operation but the media key is one static
// call into the host it is given; without a host (or the method) it does
// nothing.
#include <string>

namespace engine {
class Host;
}

namespace platform {

namespace AdNetwork {
void setOptions(engine::Host* host, int mask);
// Nothing reaches the host on this platform; the key is only held.
void setMediaKey(const std::string& key);
bool start(engine::Host* host);
// -1 when the host call is missing.
int getItemCount(engine::Host* host, const std::string& itemId);
void setItemCount(engine::Host* host, const std::string& itemId, int count);
void addItemCount(engine::Host* host, const std::string& itemId, int count);
// JSON of the purchase data; empty when the host call is missing.
std::string getItems(engine::Host* host);
void openPurchaseView(engine::Host* host);
void callCutin(engine::Host* host);
}  // namespace AdNetwork

}  // namespace platform
