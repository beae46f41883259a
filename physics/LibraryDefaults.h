#pragma once

class btDynamicsWorld;
class btRigidBody;

// The figures and their animations were tuned on the 2.78 interface of the physics library. Two
// of its defaults differ in 3.24 in ways that change how the figures move; they are set back
// here, and only here:
//
//   setting                                  2.78                    3.24 (this library)
//   contact solver: split impulse            off                     on (m_splitImpulse)
//   contact error reduction, split off       m_erp = 0.2             m_erp2 = 0.2 (kept)
//   gyroscopic term of a dynamic body        none                    on for every new body
//                                                                    (BT_ENABLE_GYROSCOPIC_
//                                                                    FORCE_IMPLICIT_BODY)
//   solver iterations                        10                      10 (kept)
//
// With split impulse off, 3.24 corrects contacts with m_erp2 where 2.78 used m_erp; both are 0.2,
// so m_erp2 keeps its default (2.78's m_erp2 of 0.1 served only the split pass).

// Split impulse off in the world's contact solver.
void useDesignSolverDefaults(btDynamicsWorld& world);

// No gyroscopic term on a dynamic body; static and kinematic bodies are left as they are.
void useDesignBodyDefaults(btRigidBody& body);
