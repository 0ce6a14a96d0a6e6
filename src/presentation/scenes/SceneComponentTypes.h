#pragma once
// Makes the scene framework's components available to template and scene
// descriptions by name (engine::ComponentTypes), with their settings:
//   "SceneManager"       sceneUnloadTimeout, asyncLoading, asyncPreloading,
//                        additiveLoaderWatermark, additiveLoaderDelay,
//                        sceneMapping [{"First", "Second"}], defaultSceneTransition
//                        (the resource path of a transition template)
//   "SceneController"    handleBackButton, sceneName, sceneType (0..4), forceInitScene
//   "SceneTransition", "SceneCrossfade", "SceneFadeOutIn", "ShaderSceneTransition"
//                        transitionOutMinimalDuration, transitionInMinimalDuration,
//                        transitionName; the fade also fadeColor [r, g, b, a],
//                        fadeIn, fadeOut; the shader one shader (the material's
//                        shader name) and targetCameraName
//   "ObjectHider", "SceneLoader"
//                        deactivateByName, deactivateByTag, deactivate, reactivate;
//                        the loader also realScene, forceInitScene, minimumTime,
//                        sceneTransition (a template path), loadTimeout, cleanup
//   "SceneIocBridge", "UIChangeScene", "SceneCamera" (orthographicSize, normal [x, y, z])
// A setting of the wrong kind, an unknown scene type or a transition path
// that names no transition template refuses the component (TemplateError).
// Object references (removals, a camera's background) are set by code.
// Whoever composes the program calls it once; calling it again is harmless.
namespace Zintar::SceneManager {

void RegisterSceneComponentTypes();

}  // namespace Zintar::SceneManager
