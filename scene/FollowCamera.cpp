// The camera that follows the active figure: it looks at the figure's spine and, in "headache"
// mode, turns with the figure's heading.

#include <btBulletDynamicsCommon.h>

#include "ragdoll/RagDoll.h"
#include "scene/Heading.h"
#include "scene/RagdollStage.h"

void RagdollStage::placeCamera() {
    float heading = 0;
    if (const RagDoll* figure = activeFigure()) {
        camera().setCameraTarget(figure->bodies[Spine]->getWorldTransform().getOrigin());
        if (headacheMode)
            heading = headingInDegrees(*figure);
    }
    double yaw = double(yawOffset) + double(heading);
    if (yaw < 0) {
        yaw += 360;
    } else if (yaw >= 360) {
        yaw -= 360;
    }
    camera().setAzimuth(float(yaw));
    DemoApplication::placeCamera();
}
