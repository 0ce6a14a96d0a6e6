#pragma once
// The framework's fixed addresses: the cloud storage from which the remote
// image service loads server images (StorageServer + "/" + bucket id).
namespace Zintar {

struct WelkConstants {
    static constexpr const char* StorageServer = "https://storage.googleapis.com";
};

}  // namespace Zintar
