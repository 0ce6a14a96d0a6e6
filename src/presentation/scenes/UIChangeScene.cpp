/*
 * Forwards a level, given as a string or as an index, unchanged to the engine's scene loading.
 */
#include "presentation/scenes/UIChangeScene.h"

#include "platform/engine/SceneManager.h"

namespace Zintar {

void UIChangeScene::LoadLevel(const std::string& level) { engine::SceneManager::LoadScene(level); }

void UIChangeScene::LoadLevel(int levelIndex) { engine::SceneManager::LoadScene(levelIndex); }

}  // namespace Zintar
