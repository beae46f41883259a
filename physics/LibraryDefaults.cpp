// The physics library's defaults of the version the figures were designed for (see the header).

#include "physics/LibraryDefaults.h"

#include <btBulletDynamicsCommon.h>

void useDesignSolverDefaults(btDynamicsWorld& world) {
    world.getSolverInfo().m_splitImpulse = 0;
}

void useDesignBodyDefaults(btRigidBody& body) {
    if (body.isStaticOrKinematicObject())
        return;
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}
