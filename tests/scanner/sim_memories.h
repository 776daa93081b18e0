#pragma once
// Memory files of the simulated scanner that more than one end-to-end test starts from.

namespace kyn::scanner {

// A conventional system with two groups, a race system with one car driven and one
// empty, and a trunked system with two trunk frequencies and two talk-group groups.
inline constexpr const char* kThreeSystems = R"(KYN230E simulated scanner memory 1
system,1,CNV,County Fire,0,3,0,0,2,0,0,1211111112
group,2,C,Dispatch,1,0
channel,3,Dispatch 1,01543250,750,FM,0,0,0,0,0,0
channel,4,Tac 2,01540100,750,NFM,64,1,1,1,1,2
group,5,C,Mutual Aid,.,1
channel,6,Interop,01554750,0,AUTO,0,0,0,0,0,0
system,7,RACE,Daytona,.,0,0,0,2,0,0,2111111111
group,8,C,Car 24,0,0
channel,9,Gordon,04614125,0,NFM,0,0,0,0,0,0
group,10,C,Car 88,.,0
system,11,M82S,Metro,5,0,1,0,2,0,0,1111111111
group,12,F,,.,0
tfq,13,08510125,1
tfq,14,08512625,2
group,15,T,Police,2,0
talkgroup,16,Dispatch,16001,0,0,0,0
talkgroup,17,Tac,16033,1,0,3,0
group,18,T,Fire,.,0
talkgroup,19,Fire Ops,2400,0,0,0,0
)";

} // namespace kyn::scanner
