#pragma once
// Arranging a parent's controls by their Align and Anchors whenever the parent is resized.
class QWidget;

namespace tk {

class TCustomControl;

class TArrangement {
 public:
  // Places the parent's aligned controls along its edges and moves or sizes its anchored ones
  // for the parent's current size.
  static void Arrange(QWidget* parent);
  // Arranges the parent's controls whenever it is resized (once per parent, however many ask).
  static void Watch(QWidget* parent);
  // Anchoring of the control starts afresh from its geometry and its parent's size now.
  static void Rebase(TCustomControl* control);
  // The same for every control of the parent, after the parent and its controls were rescaled
  // together.
  static void RebaseAll(QWidget* parent);
};

}  // namespace tk
