# A night deep down: Play loads the save in a cave 1475 px down; night falls,
# ghosts come out of the cave's cells and the laser is fired at them both ways.
click 115 120
wait_s 4
shot night
for _ in 1 2 3 4 5 6; do key space; wait_s 0.6; done
shot fired_left
key Right; wait_s 0.5
for _ in 1 2 3 4 5 6; do key space; wait_s 0.6; done
key Right; wait_s 0.5
key Right; wait_s 0.5
for _ in 1 2 3 4 5 6 7 8; do key space; wait_s 0.5; done
shot fired_right
key Left; wait_s 0.5
for _ in 1 2 3 4 5 6 7 8; do key space; wait_s 0.5; done
key Left; wait_s 0.5; key Left; wait_s 0.5; key Left; wait_s 0.5
for _ in 1 2 3 4 5 6 7 8; do key space; wait_s 0.5; done
# Up through the ground above into the ghosts' row, and fire there.
for _ in 1 2 3 4 5 6; do key w; wait_s 0.35; done
press Up 1.2
wait_s 0.5
for _ in 1 2 3 4 5 6; do key space; wait_s 0.5; done
key Right; wait_s 0.5
for _ in 1 2 3 4 5 6; do key space; wait_s 0.5; done
shot ghosts_row
# A first aid kit from the toolbar.
key m; wait_s 0.5; key KP_2; wait_s 1
shot later
for _ in $(seq 20); do key space; wait_s 0.5; done
for _ in $(seq 6); do key Right; wait_s 0.4; key space; wait_s 0.5; done
shot end
# Along the cave and back, digging up into the ghosts' row and firing both ways.
for round in 1 2 3; do
  for _ in 1 2 3; do key Left; wait_s 0.45; done
  for _ in 1 2 3 4; do key w; wait_s 0.35; done
  press Up 1
  for _ in $(seq 8); do key space; wait_s 0.45; done
  key Right; wait_s 0.5
  for _ in $(seq 8); do key space; wait_s 0.45; done
  for _ in 1 2 3 4; do key Right; wait_s 0.45; key space; wait_s 0.45; done
  shot "round_$round"
done
key m; wait_s 0.5; key KP_2; wait_s 1
for _ in $(seq 12); do key space; wait_s 0.5; done
