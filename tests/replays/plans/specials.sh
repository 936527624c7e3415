# Specials, stones and TNT: Play loads a save at the foot of a shaft; a dig on
# each side drops the stone above that cell (after its wait); TNT is placed
# and goes off, the energy bar, first aid kit, call for help and teleport home
# are used from the toolbar, and more specials are bought at the shop.
click 115 120
wait_s 2
key d; wait_s 0.3; key d; wait_s 0.3; key d; wait_s 0.3; key d; wait_s 1
key a; wait_s 0.3; key a; wait_s 0.3; key a; wait_s 0.3; key a; wait_s 3
shot stones_fallen
key m; wait_s 0.5; shot toolbar; key KP_5; wait_s 0.5
key Left; wait_s 0.4; key Left; wait_s 3
shot exploded
key m; wait_s 0.5; key KP_1; wait_s 1
key m; wait_s 0.5; key KP_2; wait_s 1
for _ in 1 2 3 4 5 6; do key s; wait_s 0.35; done
key m; wait_s 0.5; key KP_5; wait_s 0.5
key Up; wait_s 3
shot second_tnt
key m; wait_s 0.5; key KP_3; wait_s 4
shot called
key m; wait_s 0.5; key KP_4; wait_s 3
shot home
for _ in $(seq 24); do key a; wait_s 0.25; key a; wait_s 0.25; key Left; wait_s 0.4; done
for _ in 1 2 3 4; do key Right; wait_s 0.5; done
key e; wait_s 1.5
shot panel
key Tab; wait_s 0.3; key Tab; wait_s 0.3; key Tab; wait_s 0.3; key Return; wait_s 1.5
shot specials_screen
key Insert; wait_s 0.7; key KP_Add; wait_s 0.5; key Insert; wait_s 0.7
key KP_Add; wait_s 0.5; key KP_Add; wait_s 0.5; key Insert; wait_s 0.7
shot bought
key Escape; wait_s 1.5
# Back out on the surface and down again twice: a shaft, a charge at its foot
# left to go off, a climb out on the jetpack, and the energy bar.
key Escape; wait_s 1
for _ in 1 2 3 4 5 6 7 8; do key Right; wait_s 0.45; done
for round in 1 2; do
  for _ in $(seq 10); do key s; wait_s 0.35; done
  key m; wait_s 0.5; key KP_5; wait_s 0.5
  keydown Up; wait_s 1.2; key Right; wait_s 0.5; keyup Up
  wait_s 3
  shot "round_$round"
  for _ in 1 2 3 4; do key d; wait_s 0.3; key Right; wait_s 0.4; done
  key m; wait_s 0.5; key KP_1; wait_s 1
done
for _ in $(seq 8); do key s; wait_s 0.35; done
press Up 2.5
wait_s 2
