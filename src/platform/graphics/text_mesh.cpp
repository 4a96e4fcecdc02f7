/*
 * Keeps the scene's registration in step with the component's attachment: OnDetach undoes
 * OnAttach.
 */
#include "platform/graphics/text_mesh.h"

#include "platform/core/node.h"
#include "platform/core/scene.h"

namespace hf {

void TextMesh::OnAttach() { scene()->Register(this); }
void TextMesh::OnDetach() { scene()->Unregister(this); }

}  // namespace hf
